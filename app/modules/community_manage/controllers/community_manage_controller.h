#pragma once

#include "data/models/community_models.h"
#include "data/models/people_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

class ButlersList;

/// The shop's community groups with their butlers and communities; a group's butlers are
/// changed with the people picker over the butlers available for assignment.
class CommunityManageController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// How many groups there are: the view keeps one element per position, so a group's
    /// expanded flag outlives a reload.
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    /// One entry per group, as group() gives it.
    Q_PROPERTY(QVariantList groupRows READ groupRows NOTIFY groupsChanged)
public:
    static inline const QString kGroupsPath = QStringLiteral("/shop/community_groups");
    static inline const QString kAvailablePath = QStringLiteral("/shop/community_available_butlers");
    static inline const QString kUpdatePath = QStringLiteral("/shop/update_community_group_butlers");
    static inline const QString kDoneToast = QStringLiteral("操作完成");

    explicit CommunityManageController(QObject *parent = nullptr);

    [[nodiscard]] int groupCount() const { return int(m_groups.size()); }
    [[nodiscard]] const QList<CommunityGroupListItem> &groups() const { return m_groups; }
    [[nodiscard]] ButlersList *availableButlers() const { return m_available; }

    /// Group `index` for its view element: {id, name, butlerNames (the names, or ["暂无管家"]),
    /// butlersText (each name followed by " | "), communities (names)}; {} when out of range.
    [[nodiscard]] QVariantMap group(int index) const;
    [[nodiscard]] QVariantList groupRows() const;
    /// Each name followed by " | "; "暂无管家 | " for a group without butlers.
    [[nodiscard]] static QString butlersLine(const CommunityGroupListItem &group);
    /// The ids of the group's butlers (none without a list).
    [[nodiscard]] static QList<int> butlerIds(const CommunityGroupListItem &group);

    /// Loads the groups; anything but a complete reply keeps the list.
    Q_INVOKABLE void fetchData();
    /// "修改管家" of group `index`.
    Q_INVOKABLE void bindButlerAt(int index);
    /// Loads the available butlers, then opens the picker over them with the group's butlers
    /// ticked; its "确定" saves the choice for the group.
    void bindButler(const CommunityGroupListItem &group);
    /// Saves `chosen` (in their order) as the butlers of `group`; on success reloads and shows
    /// "操作完成".
    void bindButlerConfirm(const CommunityGroupListItem &group, const QList<Butlers> &chosen);
    /// The back arrow.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void groupsChanged();

protected:
    void onInit() override;

private:
    QList<CommunityGroupListItem> m_groups;
    ButlersList *m_available;
};

} // namespace app
