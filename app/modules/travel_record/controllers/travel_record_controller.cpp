/*
 * Keeps a filtered, paged list of trips in step with the server. The filter fields feed query(),
 * getData() sends it, and the reply fills the card model and the totals behind totalsText(). A
 * picked range, a filter page result and a reset all store their fields first, emit filterChanged
 * and then reload from page 0, because the query reads the fields at the moment it is sent.
 * m_pageNumber is the page the next query asks for, and m_generation tells replies for the current
 * list from those for a replaced one.
 */
#include "modules/travel_record/controllers/travel_record_controller.h"

#include "modules/common/trip_days.h"
#include "modules/common/trip_status.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonObject>
#include <QLocale>
#include <QPointer>

namespace app {

TravelRecordController::TravelRecordController(QObject *parent)
    : Controller(parent)
    , m_cards(new TripRecordListModel(this))
    , m_startDate(DateUtil::firstDayOfMonth(QDateTime::currentDateTime()))
    , m_endDate(DateUtil::lastDayOfMonth(QDateTime::currentDateTime()))
{
}

void TravelRecordController::onInit()
{
    getData(true, true);
}

QString TravelRecordController::summaryStatusText(int status)
{
    const QString text = TripStatus::text(status);
    return text.isEmpty() ? QStringLiteral("全部") : text;
}

QString TravelRecordController::shortestDecimal(double value)
{
    // The shortest form drops a zero fraction, so 5.0 comes out as "5" and gets its ".0" back,
    // while 12.3 is left alone. Exponent forms, inf and nan are passed over because a ".0" behind
    // them would not read as a number.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1String("inf"))
        && !text.contains(QLatin1String("nan")))
        text += QStringLiteral(".0");
    return text;
}

QString TravelRecordController::filterSummary() const
{
    return CommonUtil::oneLine(m_selectedVehicle.name) + QStringLiteral(" | ") + summaryStatusText(m_status);
}

QString TravelRecordController::totalsText() const
{
    // Totals absent from the reply count as zero; 3 trips over 12.34 km read "行程 3次   12.3公里".
    return QStringLiteral("行程 ") + QString::number(m_lastPage.total.value_or(0)) + QStringLiteral("次   ")
           + QString::number(m_lastPage.totalDistance.value_or(0.0), 'f', 1) + QStringLiteral("公里");
}

QVariantMap TravelRecordController::query() const
{
    QVariantMap query{{QStringLiteral("vehicleId"),
                       m_selectedVehicle.id ? QVariant(*m_selectedVehicle.id) : QVariant::fromValue(nullptr)},
                      {QStringLiteral("startDate"), m_startDate},
                      {QStringLiteral("endDate"), m_endDate},
                      {QStringLiteral("pageNo"), m_pageNumber},
                      {QStringLiteral("pageSize"), kPageSize}};
    // -1 stands for any status and is left out of the query; 0 is a status of its own, so the test
    // must include it.
    if (m_status >= 0)
        query.insert(QStringLiteral("status"), m_status);
    return query;
}

void TravelRecordController::getData(bool isPullRefresh, bool useLoading)
{
    if (isPullRefresh) {
        // Has to come before query() below, which reads m_pageNumber for the request.
        m_pageNumber = 0;
        ++m_generation; // a page still on its way belongs to the list being replaced
    }
    // The reply is judged by these copies, since the members may have moved on by the time it
    // arrives.
    const quint64 generation = m_generation;
    const int page = m_pageNumber;
    const int load = m_loads->start(isPullRefresh);
    HttpUtil::create()->get(
        kRecordsPath, query(), this,
        [this, generation, page, isPullRefresh, load](const HttpUtil::Reply &reply) {
            // If page 3 is requested in generation 4 and a pull-down raises it to 5, the late page
            // 3 is dropped here before it can touch the rows, the totals or the page number.
            if (generation != m_generation)
                return;
            if (!HttpUtil::succeeded(reply)) {
                // The page number and the cards stay as they were, so the next attempt asks for
                // the same page.
                m_loads->end(load, false);
                return;
            }
            m_lastPage = TravelHistoryRs::fromJson(*reply);
            const QList<Record> received = m_lastPage.records.value_or(QList<Record>());
            // Page 0 replaces the rows even when it came through loadMore(), which happens after a
            // failed refresh left the number at 0; appending it would put the first page under the
            // old rows.
            if (!isPullRefresh && page != 0)
                m_cards->append(received);
            else
                m_cards->reset(received);
            // A page of 20 may have a successor, one of 19 cannot. With exactly 40 trips, pages 0
            // and 1 are full and only the empty page 2 ends the list.
            const bool noMore = received.size() < kPageSize;
            if (!noMore)
                m_pageNumber = page + 1;
            Q_EMIT recordsChanged();
            m_loads->end(load, true, noMore);
        },
        useLoading);
}

void TravelRecordController::datePick()
{
    trip_days::pickRange(this, m_startDate, m_endDate,
                         [this](const QDate &start, const QDate &end) { applyRange(start, end); });
}

void TravelRecordController::applyRange(const QDate &start, const QDate &end)
{
    m_startDate = start.toString(trip_days::kFormat);
    m_endDate = end.toString(trip_days::kFormat);
    Q_EMIT filterChanged();
    getData();
}

void TravelRecordController::goFilter()
{
    pagekit::RouteOptions options;
    options.transition = pagekit::Route::Transition::DialogStyle; // slides up from the bottom
    PageRegistry::to(PageRoutes::kTravelRecordFilter,
                     {{QStringLiteral("startT"), m_startDate},
                      {QStringLiteral("endT"), m_endDate},
                      {QStringLiteral("selectedVehicle"), QVariant::fromValue(m_selectedVehicle)},
                      {QStringLiteral("sStatus"), m_status}},
                     options)
        .then(this, [this](const QVariant &result) {
            // Closing the filter without a result yields no map and leaves the list alone, as does
            // a result that arrives after this page has closed.
            if (!isClosed() && result.canConvert<QVariantMap>() && result.typeId() == QMetaType::QVariantMap)
                applyFilter(result.toMap());
        });
}

void TravelRecordController::applyFilter(const QVariantMap &result)
{
    m_startDate = result.value(QStringLiteral("startT")).toString();
    m_endDate = result.value(QStringLiteral("endT")).toString();
    m_selectedVehicle = result.value(QStringLiteral("selectedVehicle")).value<Vehicle>();
    // The map must carry every key: a missing "sStatus" would read as 0, which filters by a
    // status, and not as -1.
    m_status = result.value(QStringLiteral("sStatus")).toInt();
    Q_EMIT filterChanged();
    getData();
}

void TravelRecordController::resetFilter()
{
    m_selectedVehicle = Vehicle();
    m_status = -1;
    // Worked out anew, so a page left open past the end of a month resets to the month that has
    // begun.
    m_startDate = DateUtil::firstDayOfMonth(QDateTime::currentDateTime());
    m_endDate = DateUtil::lastDayOfMonth(QDateTime::currentDateTime());
    Q_EMIT filterChanged();
    getData();
}

void TravelRecordController::goDetail(int index)
{
    if (index < 0 || index >= records().size())
        return;
    PageRegistry::to(PageRoutes::kTravelDetail, {{QStringLiteral("record"), QVariant::fromValue(records().at(index))}});
}

void TravelRecordController::goStatistics()
{
    PageRegistry::to(PageRoutes::kStatisticalChart);
}

void TravelRecordController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
