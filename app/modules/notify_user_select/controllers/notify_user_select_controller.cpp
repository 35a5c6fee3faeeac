/*
 * Takes the station and the receivers already chosen from the route arguments, then loads the
 * receivers on offer. Offer and selection are separate lists matched only by id, and rows()
 * combines them each time it is read. Loading replaces the offer alone, so ticks survive a reload.
 * Only confirm() hands the selection back to the page that opened this one.
 */
#include "modules/notify_user_select/controllers/notify_user_select_controller.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

namespace app {

void NotifyUserSelectController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // Without the argument the station id is -1, and the request is still sent with it.
    m_stationId = arguments.value(QStringLiteral("selectedStationId"), -1).toLongLong();
    const QVariant users = arguments.value(QStringLiteral("selectedUsers"));
    // A missing or differently typed argument starts the page with nothing ticked.
    m_selection = users.canConvert<QList<NotifyUser>>() ? users.value<QList<NotifyUser>>() : QList<NotifyUser>();
    fetchNotifyUsers();
}

QVariantList NotifyUserSelectController::rows() const
{
    QVariantList out;
    for (const NotifyUser &u : m_offered) {
        // Matching by id keeps a receiver ticked even when its name or phone has changed since it
        // was selected.
        const bool selected = std::any_of(m_selection.begin(), m_selection.end(),
                                          [&](const NotifyUser &s) { return s.id == u.id; });
        const QString name = CommonUtil::oneLine(u.name);
        // The detail carries its own leading spaces, so that name and detail joined give exactly
        // "text".
        const QString detail = QStringLiteral("  ") + CommonUtil::oneLine(u.phone) + QStringLiteral(" - ")
                               + CommonUtil::oneLine(u.notifyTypeText);
        out.append(QVariantMap{{QStringLiteral("text"), name + detail},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("detail"), detail},
                               {QStringLiteral("selected"), selected}});
    }
    return out;
}

void NotifyUserSelectController::fetchNotifyUsers()
{
    HttpUtil::create()->get(
        kPath, {{QStringLiteral("stationId"), m_stationId}}, this,
        [this](const HttpUtil::Reply &reply) {
            // A failed request keeps the receivers loaded before and emits nothing.
            if (!HttpUtil::succeeded(reply))
                return;
            QList<NotifyUser> users;
            for (const QJsonValue &entry : reply->value(QStringLiteral("list")).toArray()) {
                // Entries that are no objects are skipped, so they do not show up as blank
                // receivers.
                if (entry.isObject())
                    users.append(NotifyUser::fromJson(entry.toObject()));
            }
            m_offered = std::move(users);
            Q_EMIT changed();
        },
        true);
}

QList<NotifyUser> NotifyUserSelectController::toggled(QList<NotifyUser> selection, const NotifyUser &user)
{
    // With ids 4, 7 selected, a tap on 4 leaves 7; a second tap gives 7, 4, because a receiver
    // ticked again goes to the end.
    for (qsizetype i = 0; i < selection.size(); ++i) {
        if (selection.at(i).id == user.id) {
            selection.removeAt(i);
            return selection;
        }
    }
    selection.append(user);
    return selection;
}

void NotifyUserSelectController::toggle(int index)
{
    if (index < 0 || index >= m_offered.size())
        return;
    m_selection = toggled(m_selection, m_offered.at(index));
    Q_EMIT changed();
}

void NotifyUserSelectController::editNotifyUser()
{
    PageRegistry::to(PageRoutes::kNotifyConfigList).then(this, [this](const QVariant &) {
        // By the time the list page closes, this page may be closed as well, and then nothing is
        // fetched.
        if (!isClosed())
            fetchNotifyUsers();
    });
}

void NotifyUserSelectController::confirm()
{
    // The result is a QList<NotifyUser>, the same type onInit() accepts as "selectedUsers".
    pagekit::Navigator::instance().back(QVariant::fromValue(m_selection));
}

void NotifyUserSelectController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
