/*
 * Keeps the notification settings as the server last sent them and turns them into card maps on
 * demand. Adding and editing go through openEditor, which calls getData once the editor has
 * closed; a successful delete calls it too. The list is therefore never patched locally:
 * m_settings changes only when a reply with a valid list replaces it whole. Card indexes are
 * positions in m_settings.
 */
#include "modules/notify_config_list/controllers/notify_config_list_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <QJsonObject>

namespace app {

QString NotifyConfigListController::typeName(const std::optional<qint64> &notifyType)
{
    // An absent type counts as 0 and so gets the same name as an explicit 0; a value such as 2
    // gives an empty text instead of a wrong name.
    switch (notifyType.value_or(0)) {
    case 0:
        return QStringLiteral("短信通知");
    case 1:
        return QStringLiteral("电话通知");
    default:
        return {};
    }
}

QString NotifyConfigListController::stationsText(const NotifyConfigItem &item)
{
    QStringList names;
    for (const Stations &station : item.stations.value_or(QList<Stations>()))
        names.append(CommonUtil::oneLine(station.name));
    return names.join(QStringLiteral("、"));
}

QVariantList NotifyConfigListController::cards() const
{
    QVariantList out;
    // Cards keep the order of m_settings, because editConfig and deleteConfig use the card's index
    // to look up the setting.
    for (const NotifyConfigItem &item : m_settings) {
        out.append(QVariantMap{{QStringLiteral("phone"), item.phone.value_or(QString())},
                               {QStringLiteral("name"), item.name.value_or(QString())},
                               {QStringLiteral("stationsText"), stationsText(item)},
                               {QStringLiteral("typeName"), typeName(item.notifyType)}});
    }
    return out;
}

void NotifyConfigListController::getData()
{
    // The number returned here travels with the request, so that end() closes this very load even
    // if another has started meanwhile.
    const int load = m_loads->start();
    HttpUtil::create()->get(
        kSettingsPath, {}, this,
        [this, load](const HttpUtil::Reply &reply) {
            const QJsonValue list = reply ? reply->value(QStringLiteral("settings")) : QJsonValue();
            // Success alone is not enough: a reply whose "settings" is missing or no array counts
            // as a failed load and leaves the cards as they are. An empty array is taken and
            // empties the list.
            const bool taken = HttpUtil::succeeded(reply) && list.isArray();
            if (taken) {
                QList<NotifyConfigItem> settings;
                for (const QJsonValue &entry : list.toArray())
                    settings.append(NotifyConfigItem::fromJson(entry.toObject()));
                m_settings = settings;
                Q_EMIT settingsChanged();
            }
            m_loads->end(load, taken);
        },
        true);
}

void NotifyConfigListController::openEditor(const QVariantMap &arguments)
{
    // Saved or not, the list reloads when the editor has closed.
    PageRegistry::to(PageRoutes::kAddNotifyConfig, arguments).then(this, [this](const QVariant &) {
        // The editor's result arrives later, when this page may itself have been closed; it then
        // has no list to reload.
        if (!isClosed())
            getData();
    });
}

void NotifyConfigListController::addConfig()
{
    openEditor({});
}

void NotifyConfigListController::editConfig(int index)
{
    // The index comes from QML and may be out of date after a reload has shortened the list.
    if (index < 0 || index >= m_settings.size())
        return;
    openEditor({{QStringLiteral("item"), QVariant::fromValue(m_settings.at(index))}});
}

void NotifyConfigListController::deleteConfig(int index)
{
    if (index < 0 || index >= m_settings.size())
        return;
    // The id is read now, not on confirmation: a reload while the dialog is open could move
    // another setting to this index.
    const std::optional<qint64> id = m_settings.at(index).id;
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("确认删除?");
    options.onConfirm = pagekit::guarded(this, [this, id] {
        HttpUtil::create()->post(kDeletePath, QVariantMap{{QStringLiteral("id"), id ? QVariant(*id) : QVariant()}},
                                 this,
                                 [this](const HttpUtil::Reply &reply) {
                                     // On failure the list stays untouched, with neither the
                                     // success toast nor a reload.
                                     if (!HttpUtil::succeeded(reply))
                                         return;
                                     CommonUtil::showToast(QStringLiteral("删除成功"));
                                     getData();
                                 },
                                 {.useLoading = true, .contentType = http::contentType::kJson});
    });
    DialogUtil::showDialog(std::move(options));
}

void NotifyConfigListController::openHistory()
{
    PageRegistry::to(PageRoutes::kNotifyHistory);
}

void NotifyConfigListController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
