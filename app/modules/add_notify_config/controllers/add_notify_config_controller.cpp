/*
 * Edits one arrival-notification setting and sends it to the server. onInit copies an existing
 * setting into the fields, the setters cut and check what is typed, and saveItem checks again,
 * asks, and posts what saveBody builds from the fields at that moment. Whether m_item has an id
 * decides between updating and creating. The station list is replaced as a whole by the picker's
 * result.
 */
#include "modules/add_notify_config/controllers/add_notify_config_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(AddNotifyConfigLog, "app.add_notify_config")

namespace app {

namespace {

const QString kPhoneMessage = QStringLiteral("请输入正确的手机号");

} // namespace

bool AddNotifyConfigController::isPhoneValid(const QString &phone)
{
    // One 1, one digit from 3 to 9 and nine more make the eleven characters of kPhoneLength. The
    // \z matters: a $ would also accept a number followed by a line break.
    static const QRegularExpression pattern(QStringLiteral(R"(^1[3-9]\d{9}\z)"));
    return pattern.match(phone).hasMatch();
}

void AddNotifyConfigController::onInit()
{
    // Without arguments the fields keep their defaults and m_item has no id, which later makes
    // saveBody send a null id and saveItem choose kCreatePath.
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    if (arguments.isEmpty())
        return;
    m_item = arguments.value(QStringLiteral("item")).value<NotifyConfigItem>();
    // The initial texts are kept apart from the edited ones, because m_name and m_phone change
    // with typing while the initial properties are constant.
    m_name = m_initialName = m_item.name.value_or(QString());
    m_phone = m_initialPhone = m_item.phone.value_or(QString());
    m_notifyType = int(m_item.notifyType.value_or(0));
    m_stations = m_item.stations.value_or(QList<Stations>());
}

void AddNotifyConfigController::setPhone(const QString &phone)
{
    // Cutting comes before comparing: a twelfth character typed after eleven gives the same cut
    // text and returns without a signal.
    const QString cut = phone.left(kPhoneLength);
    if (cut == m_phone)
        return;
    m_phone = cut;
    // The error is set before the signal because phoneChanged announces both properties. An
    // unfinished number counts as wrong too, so "1" already sets the message and the eleventh
    // valid digit clears it.
    m_phoneError = isPhoneValid(cut) ? QString() : kPhoneMessage;
    Q_EMIT phoneChanged();
}

void AddNotifyConfigController::setName(const QString &name)
{
    const QString cut = CommonUtil::limitCharacters(name, kNameLength);
    if (cut == m_name)
        return;
    m_name = cut;
    Q_EMIT nameChanged();
}

QString AddNotifyConfigController::nameError() const
{
    // setName cuts to kNameLength, so the message is for a longer name that onInit took from the
    // stored setting without cutting.
    return CommonUtil::characterCount(m_name) > kNameLength ? QStringLiteral("姓名不能超过四个字符") : QString();
}

QString AddNotifyConfigController::stationsText() const
{
    QStringList names;
    for (const Stations &station : m_stations)
        names.append(CommonUtil::oneLine(station.name));
    return names.join(QStringLiteral("、"));
}

void AddNotifyConfigController::setNotifyType(int type)
{
    // Values other than 0 and 1 are ignored, and setting the current value again emits nothing.
    if (type == m_notifyType || (type != 0 && type != 1))
        return;
    m_notifyType = type;
    Q_EMIT notifyTypeChanged();
}

QVariantMap AddNotifyConfigController::saveBody() const
{
    // Stations without an id are left out here, although stationsText still names them. Ids 3,
    // none and 8 become "3,8"; an empty selection becomes an empty text.
    QStringList ids;
    for (const Stations &station : m_stations) {
        if (station.id)
            ids.append(QString::number(*station.id));
    }
    return {{QStringLiteral("id"), m_item.id ? QVariant(*m_item.id) : QVariant::fromValue(nullptr)},
            {QStringLiteral("phone"), m_phone},
            {QStringLiteral("name"), m_name},
            {QStringLiteral("notifyType"), m_notifyType},
            {QStringLiteral("stationIds"), ids.join(u',')}};
}

void AddNotifyConfigController::selectStations()
{
    PageRegistry::to(PageRoutes::kSelectStationPage,
                     {{QStringLiteral("selectedStations"), QVariant::fromValue(m_stations)}})
        .then(this, [this](const QVariant &result) {
            // A result that is not a station list keeps the selection, and so does one that
            // arrives after this page has closed. An empty list is a valid result and clears the
            // selection.
            if (isClosed() || !result.canConvert<QList<Stations>>() || !result.isValid())
                return;
            m_stations = result.value<QList<Stations>>();
            Q_EMIT selectedStationsChanged();
        });
}

void AddNotifyConfigController::saveItem()
{
    // The name is checked first, so when both fields are wrong only the name's toast appears.
    if (m_name.isEmpty()) {
        CommonUtil::showToast(QStringLiteral("姓名为必填项"), CommonUtil::ToastGravity::Top);
        return;
    }
    // A notification to a number that cannot be reached is never saved.
    if (!isPhoneValid(m_phone)) {
        // The error has to be set here as well: a phone field nobody has typed in never went
        // through setPhone and so has no message yet.
        m_phoneError = kPhoneMessage;
        Q_EMIT phoneChanged();
        CommonUtil::showToast(kPhoneMessage);
        return;
    }
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("确认保存?");
    options.onConfirm = pagekit::guarded(this, [this] {
        // Path and body are worked out on confirmation, not when the dialog opens, so they reflect
        // the fields as they are then.
        const QString path = m_item.id ? kUpdatePath : kCreatePath;
        HttpUtil::create()->post(path, saveBody(), this,
                                 [this](const HttpUtil::Reply &reply) {
                                     if (!HttpUtil::succeeded(reply)) {
                                         qCInfo(AddNotifyConfigLog) << "save refused; the page keeps the input";
                                         return;
                                     }
                                     CommonUtil::showToast(QStringLiteral("保存完成"));
                                     closeOwnRoute();
                                 },
                                 {.useLoading = true, .contentType = http::contentType::kJson});
    });
    DialogUtil::showDialog(std::move(options));
}

void AddNotifyConfigController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
