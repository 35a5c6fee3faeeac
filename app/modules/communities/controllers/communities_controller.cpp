/*
 * Loads the shop's communities and one butler's share of them, and lets that share be edited as a
 * list of ticked ids. A load is two chained posts: the first reply fills m_all, the second fills
 * m_butlerCommunities, from which m_selection is rebuilt. Title, header and rows are computed from
 * these lists and the edit flag on every read, so a change of state has to be followed by
 * changed(). Saving posts m_selection and, on success, leaves the edit mode and starts a new load.
 */
#include "modules/communities/controllers/communities_controller.h"

#include "modules/common/id_list.h"
#include "pagekit/navigator.h"
#include "utils/http_util.h"

#include <QJsonObject>
#include <QStringList>

namespace app {

namespace {

const QString kCommunities = QStringLiteral("communities");

} // namespace

void CommunitiesController::onInit()
{
    // Without a usable argument the default model made with the controller stays, so m_butler is
    // not null and the methods below dereference it unchecked.
    if (auto butler = pagekit::Navigator::instance().arguments().value(QStringLiteral("butler")).value<RiderModelPtr>())
        m_butler = std::move(butler);
    Q_EMIT changed();
    loadCommunities();
}

QString CommunitiesController::title() const
{
    const QString name = m_butler->name.value_or(QString());
    return m_canModify ? QStringLiteral("编辑") + name + QStringLiteral("的社区") : name;
}

QString CommunitiesController::headerText() const
{
    if (m_canModify)
        return QStringLiteral("共选中%1个社区").arg(m_selection.size());
    return QStringLiteral("共%1社区 当前负责%2个社区").arg(m_all.size()).arg(m_selection.size());
}

bool CommunitiesController::butlerNamed() const
{
    return m_butler->name && !m_butler->name->isEmpty();
}

QVariantList CommunitiesController::rows() const
{
    QVariantList out;
    for (const Community &community : m_canModify ? m_all : m_butlerCommunities) {
        // A community without an id never counts as selected, and its row carries an invalid
        // QVariant instead of a made-up id such as 0.
        const bool selected = community.id && m_selection.contains(int(*community.id));
        out.append(QVariantMap{{QStringLiteral("id"), community.id ? QVariant(int(*community.id)) : QVariant()},
                               {QStringLiteral("name"), community.name.value_or(QString())},
                               {QStringLiteral("selected"), selected}});
    }
    return out;
}

QList<Community> CommunitiesController::selectedFirst(const QList<Community> &communities, const QList<int> &selected)
{
    QList<Community> first;
    QList<Community> rest;
    // The order comes from `communities`, not from `selected`: ids 1, 2, 3, 4 with 4 and 2
    // selected give 2, 4, 1, 3. Entries without an id go to the rest.
    for (const Community &community : communities)
        (community.id && selected.contains(int(*community.id)) ? first : rest).append(community);
    return first + rest;
}

QVariantMap CommunitiesController::userForm() const
{
    QVariantMap form;
    // A butler without an id is sent as a form without "userId", not as user 0.
    if (m_butler->id)
        form.insert(QStringLiteral("userId"), *m_butler->id);
    return form;
}

QList<Community> CommunitiesController::parse(const QJsonObject &reply)
{
    QList<Community> out;
    // A missing or non-array value reads as an empty array, so the result is then an empty list.
    for (const QJsonValue &entry : reply.value(kCommunities).toArray())
        out.append(Community::fromJson(entry.toObject()));
    return out;
}

QList<int> CommunitiesController::savedIds() const
{
    QList<int> ids;
    for (const Community &community : m_butlerCommunities) {
        if (community.id)
            ids.append(int(*community.id));
    }
    return ids;
}

void CommunitiesController::loadCommunities()
{
    // The load number travels through both requests, so whichever reply finishes the chain ends
    // this same load.
    const int load = m_loads->start();
    HttpUtil::create()->post(kShopCommunitiesPath, userForm(), this,
                             [this, load](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply)) {
                                     m_loads->end(load, false);
                                     return;
                                 }
                                 // The new shop list is announced before the second request, while
                                 // m_butlerCommunities and m_selection still hold the previous
                                 // load's values.
                                 m_all = parse(*reply);
                                 Q_EMIT changed();
                                 loadSelectedCommunities(load);
                             },
                             {.useLoading = true});
}

void CommunitiesController::loadSelectedCommunities(int load)
{
    HttpUtil::create()->post(kUserCommunitiesPath, userForm(), this,
                             [this, load](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply)) {
                                     m_loads->end(load, false);
                                     return;
                                 }
                                 // The order matters: savedIds() reads m_butlerCommunities, and
                                 // the sort needs the new m_selection. The load ends only after
                                 // the rows have been announced.
                                 m_butlerCommunities = parse(*reply);
                                 m_selection = savedIds();
                                 m_all = selectedFirst(m_all, m_selection);
                                 Q_EMIT changed();
                                 m_loads->end(load, true);
                             },
                             {.useLoading = true});
}

void CommunitiesController::toggleCanModify()
{
    // Runs while the flag is still set, so ticks are reset on leaving the edit mode, not on
    // entering it.
    if (m_canModify)
        m_selection = savedIds();
    m_canModify = !m_canModify;
    Q_EMIT changed();
}

void CommunitiesController::toggleCommunity(int id)
{
    if (!m_canModify)
        return;
    // removeOne() reports whether the id was there, so an id is appended only when absent. From 3,
    // 5 a toggle of 3 leaves 5, and a second one gives 5, 3.
    if (!m_selection.removeOne(id))
        m_selection.append(id);
    Q_EMIT changed();
}

void CommunitiesController::confirmModify()
{
    QVariantMap form = userForm();
    form.insert(kCommunities, IdList::joined(m_selection));
    HttpUtil::create()->post(kUpdatePath, form, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // Sorts by the ticks before toggleCanModify() puts m_selection
                                 // back to the ids of the last load; the reload then brings the
                                 // saved set.
                                 m_all = selectedFirst(m_all, m_selection);
                                 toggleCanModify();
                                 loadCommunities();
                             },
                             {.useLoading = true});
}

void CommunitiesController::refresh()
{
    // A reload rebuilds m_selection from the server's reply, which would discard ticks not yet
    // saved.
    if (!m_canModify)
        loadCommunities();
}

void CommunitiesController::back()
{
    if (m_canModify)
        toggleCanModify();
    else
        pagekit::Navigator::instance().back();
}

} // namespace app
