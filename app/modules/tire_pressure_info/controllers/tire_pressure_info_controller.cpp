/*
 * Polls one vehicle's tyre pressures and turns them into labelled, coloured rows. Opening the page
 * reads the vehicle from the route arguments, builds the title, sends a first request with the
 * overlay and starts a timer that repeats it quietly. Requests are numbered as they leave, and a
 * reply reaches the shared pressures only if its number is above the last one applied; the getters
 * work everything out from those pressures on each read.
 */
#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_util.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(TirePressureLog, "app.tire_pressure")

namespace app {

namespace {

/// The tyres in the order the page lists them: left front, left rear, right front, right rear.
OptInt tyreValue(const TirePressure &p, int index)
{
    // The index order must match kTyreLabels, since tyres() pairs the two by index.
    switch (index) {
    case 0:
        return p.tplf;
    case 1:
        return p.tplb;
    case 2:
        return p.tprf;
    default:
        return p.tprb;
    }
}

const char *const kTyreLabels[] = {"左前胎压", "左后胎压", "右前胎压", "右后胎压"};

} // namespace

TyreBand TirePressureInfoController::bandOf(std::optional<qint64> value)
{
    const qint64 v = value.value_or(0);
    // Zero is tested first, or it would fall into the red band. The later tests need only an upper
    // bound: 199 fails the test for 100 and passes the one for 200, so it is amber, while 200
    // drops through to green.
    if (v == 0)
        return {QColor::fromRgba(kNoValueColor), QColor::fromRgba(kNoValueColor)};
    if (v < 100)
        return {QColor::fromRgba(kLowColor), QColor::fromRgba(kLowColor)};
    if (v < 200)
        return {QColor::fromRgba(kWarnColor), QColor::fromRgba(kWarnColor)};
    return {QColor::fromRgba(kGoodColor), QColor::fromRgba(kGoodTextColor)};
}

TirePressureInfoController::TirePressureInfoController()
{
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        // Backs up the stopped timer: once the page has closed, a timeout sends no request.
        if (!m_stopped)
            fetchData(false);
    });
}

int TirePressureInfoController::standardValue() const
{
    return int(m_pressures.standardVal.value_or(kDefaultStandard));
}

QString TirePressureInfoController::rangeText() const
{
    // Each bound falls back on its own: a maximum of 320 with no minimum gives "200kPa-320kPa".
    return QStringLiteral("%1kPa-%2kPa")
        .arg(m_pressures.normalMin.value_or(kDefaultNormalMin))
        .arg(m_pressures.normalMax.value_or(kDefaultNormalMax));
}

QVariantList TirePressureInfoController::tyres() const
{
    QVariantList list;
    for (int i = 0; i < 4; ++i) {
        // An absent value and a 0 share the grey band but not the text: the first shows
        // kNoValueText, the second "0".
        const OptInt value = tyreValue(m_pressures, i);
        const TyreBand band = bandOf(value);
        list.append(QVariantMap{
            {QStringLiteral("label"), QString::fromUtf8(kTyreLabels[i])},
            {QStringLiteral("value"), value ? QString::number(*value) : kNoValueText},
            {QStringLiteral("tint"), band.tint},
            {QStringLiteral("textColor"), band.textColor},
        });
    }
    return list;
}

void TirePressureInfoController::onInit()
{
    m_vehicle = pagekit::Navigator::instance().arguments().value(QStringLiteral("vehicle")).value<VehicleModel>();
    QString shopName;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        shopName = users->currentUser().shopName.value_or(QString());
    pagekit::assign(this, m_title, CommonUtil::oneLine(m_vehicle.name) + QStringLiteral(" -") + shopName,
                    &TirePressureInfoController::titleChanged);
    // Needs m_vehicle set, as the query takes its id. The timer first fires one interval later, so
    // this call fills the page at once.
    fetchData(true);
    m_poll.start();
}

void TirePressureInfoController::onClose()
{
    m_stopped = true;
    m_poll.stop();
}

void TirePressureInfoController::fetchData(bool useLoading)
{
    QVariantMap query;
    if (m_vehicle.id)
        query.insert(QStringLiteral("vehicleId"), *m_vehicle.id);
    // Numbers start at 1 and m_applied at 0, so the first good reply always passes.
    const quint64 sequence = ++m_sent;
    HttpUtil::create()->get(
        kPressurePath, query, this,
        [this, sequence](const HttpUtil::Reply &reply) {
            // A failed reply leaves m_applied alone, so an older request still under way can
            // deliver.
            if (HttpUtil::succeeded(reply))
                applyReply(sequence, *reply);
        },
        useLoading);
}

void TirePressureInfoController::applyReply(quint64 sequence, const QJsonObject &reply)
{
    // Polls overlap: a reply older than the one on screen is dropped (one that arrives after the
    // page closed never gets here).
    if (sequence <= m_applied) {
        qCDebug(TirePressureLog) << "dropped reply" << sequence << "after" << m_applied;
        return;
    }
    // Recorded even if the pressures turn out equal: once reply 5 is in, a late reply 4 must not
    // bring back older figures.
    m_applied = sequence;
    TirePressure pressures = TirePressure::fromJson(reply);
    if (pressures == m_pressures)
        return;
    m_pressures = pressures;
    Q_EMIT pressuresChanged();
}

void TirePressureInfoController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
