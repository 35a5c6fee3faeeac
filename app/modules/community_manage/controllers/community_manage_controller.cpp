/*
 * Lists the shop's community groups and changes the butlers of one group at a time. A change runs
 * through a chain of callbacks: bindButlerAt picks the group, bindButler loads the candidates and
 * opens the picker, and bindButlerConfirm posts the chosen ids. A successful save does not patch
 * m_groups but calls fetchData again, so the rows come from the server's reply alone. A failed
 * reply at any step ends the chain and leaves the groups as they were.
 */
#include "modules/community_manage/controllers/community_manage_controller.h"

#include "modules/common/id_list.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"
#include "widgets/select_people_popup_view.h"

#include <QJsonObject>

namespace app {

namespace {

const QString kNoButler = QStringLiteral("暂无管家");
const QString kSeparator = QStringLiteral(" | ");

} // namespace

// One ButlersList serves every opening of the picker; bindButler replaces its content each time.
CommunityManageController::CommunityManageController(QObject *parent)
    : Controller(parent)
    , m_available(new ButlersList(this))
{
}

void CommunityManageController::onInit()
{
    fetchData();
}

QString CommunityManageController::butlersLine(const CommunityGroupListItem &group)
{
    // A missing list and an empty one are treated alike. The separator also follows the last name,
    // so butlers A and B give "A | B | ".
    if (!group.butlers || group.butlers->isEmpty())
        return kNoButler + kSeparator;
    QString line;
    for (const Butlers &butler : *group.butlers)
        line += CommonUtil::oneLine(butler.name) + kSeparator;
    return line;
}

QList<int> CommunityManageController::butlerIds(const CommunityGroupListItem &group)
{
    QList<int> ids;
    for (const Butlers &butler : group.butlers.value_or(QList<Butlers>{})) {
        // Butlers without an id are left out, so the result can be shorter than the group's list
        // and the picker gets no tick for them.
        if (butler.id)
            ids.append(int(*butler.id));
    }
    return ids;
}

QVariantMap CommunityManageController::group(int index) const
{
    // The index comes from outside, and at() requires one in range, so the check has to come
    // first.
    if (index < 0 || index >= m_groups.size())
        return {};
    const CommunityGroupListItem &group = m_groups.at(index);
    QStringList names;
    for (const Butlers &butler : group.butlers.value_or(QList<Butlers>{}))
        names.append(butler.name.value_or(QString()));
    // A butler without a name has already added an empty string, so the placeholder appears only
    // for a group with no butlers at all.
    if (names.isEmpty())
        names.append(kNoButler);
    QStringList communities;
    for (const Communities &community : group.communities.value_or(QList<Communities>{}))
        communities.append(community.name.value_or(QString()));
    return {{QStringLiteral("id"), group.id ? QVariant(int(*group.id)) : QVariant()},
            {QStringLiteral("name"), group.name.value_or(QString())},
            {QStringLiteral("butlerNames"), names},
            {QStringLiteral("butlersText"), butlersLine(group)},
            {QStringLiteral("communities"), communities}};
}

QVariantList CommunityManageController::groupRows() const
{
    QVariantList rows;
    // A row's position is its index in m_groups, the same index that bindButlerAt expects.
    for (int i = 0; i < m_groups.size(); ++i)
        rows.append(group(i));
    return rows;
}

void CommunityManageController::fetchData()
{
    HttpUtil::create()->post(kGroupsPath, QVariantMap(), this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // The new list is built aside and moved in whole, so a failed
                                 // reply touches nothing and groupsChanged() announces a finished
                                 // list.
                                 QList<CommunityGroupListItem> groups;
                                 for (const QJsonValue &entry :
                                      reply->value(QStringLiteral("communityGroupList")).toArray())
                                     groups.append(CommunityGroupListItem::fromJson(entry.toObject()));
                                 m_groups = std::move(groups);
                                 Q_EMIT groupsChanged();
                             },
                             {.useLoading = true});
}

void CommunityManageController::bindButlerAt(int index)
{
    if (index >= 0 && index < m_groups.size())
        bindButler(m_groups.at(index));
}

void CommunityManageController::bindButler(const CommunityGroupListItem &group)
{
    // The lambdas capture `group` by value because the parameter can refer to an element of
    // m_groups, and a fetchData reply may replace that list before the candidates arrive or the
    // user confirms.
    HttpUtil::create()->post(
        kAvailablePath, QVariantMap(), this,
        [this, group](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            QList<Butlers> available;
            for (const QJsonValue &entry : reply->value(QStringLiteral("communityGroupButlers")).toArray())
                available.append(Butlers::fromJson(entry.toObject()));
            // The candidates must be in place before the picker opens, since it is handed this
            // list object.
            m_available->replace(available);
            // The user may confirm much later, so the callback that uses `this` is wrapped by
            // guarded() with the controller.
            DialogUtil::showSelectPeople(
                pagekit::guarded(this,
                                 [this, group](const QList<Butlers> &chosen) { bindButlerConfirm(group, chosen); }),
                m_available, butlerIds(group));
        },
        {.useLoading = true});
}

void CommunityManageController::bindButlerConfirm(const CommunityGroupListItem &group, const QList<Butlers> &chosen)
{
    // The ids keep the order of `chosen`, and entries without an id are dropped. An empty choice
    // is not stopped here: the request is still sent.
    QList<int> ids;
    for (const Butlers &butler : chosen) {
        if (butler.id)
            ids.append(int(*butler.id));
    }
    QVariantMap form{{QStringLiteral("butlerIds"), IdList::joined(ids)}};
    // A group without an id is posted without "groupId", not with 0.
    if (group.id)
        form.insert(QStringLiteral("groupId"), *group.id);
    HttpUtil::create()->post(kUpdatePath, form, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // The toast reports the save, not the reload: if fetchData then
                                 // fails, the old rows stay on screen.
                                 fetchData();
                                 CommonUtil::showToast(kDoneToast);
                             },
                             {.useLoading = true});
}

void CommunityManageController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
