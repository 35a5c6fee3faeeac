#pragma once

#include "data/models/community_models.h"
#include "data/models/people_models.h"
#include "pagekit/controller.h"
#include "widgets/list_loads.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// A butler's communities out of all the communities of the shop. Outside the edit mode the
/// page lists the butler's saved communities; in the edit mode every community carries a tick
/// and the set of ticks can be saved for the butler. Nothing on the page turns the edit mode on:
/// opened from the butler detail the page is read-only.
class CommunitiesController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The butler's name, in the edit mode "编辑" + name + "的社区".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// The grey line under the title bar.
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(bool canModify READ canModify NOTIFY changed)
    /// The list: [{id, name, selected}]; the butler's communities, or in the edit mode all of
    /// them in their current order with their ticks.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    /// Whether the butler has a name: the save bar is grey otherwise (its tap still saves).
    Q_PROPERTY(bool butlerNamed READ butlerNamed NOTIFY changed)
    /// Every load of the list (both requests of loadCommunities), followed by the list.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kShopCommunitiesPath = QStringLiteral("/shop/communities");
    static inline const QString kUserCommunitiesPath = QStringLiteral("/user/communities");
    static inline const QString kUpdatePath = QStringLiteral("/user/update_communities");

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] bool canModify() const { return m_canModify; }
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool butlerNamed() const;
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    [[nodiscard]] const RiderModel &butler() const { return *m_butler; }
    [[nodiscard]] const QList<Community> &allCommunities() const { return m_all; }
    [[nodiscard]] const QList<Community> &butlerCommunities() const { return m_butlerCommunities; }
    [[nodiscard]] const QList<int> &selection() const { return m_selection; }

    /// `communities` with those whose id is in `selected` first; each part keeps its order.
    [[nodiscard]] static QList<Community> selectedFirst(const QList<Community> &communities,
                                                        const QList<int> &selected);
    /// The shop's communities, then (only when they came) the butler's: one load of the list,
    /// which ends with the second reply, or with the first when that failed.
    Q_INVOKABLE void loadCommunities();
    /// Flips the edit mode; leaving it drops the ticks (back to the saved set).
    Q_INVOKABLE void toggleCanModify();
    /// In the edit mode: unticks `id`, or ticks it after the others.
    Q_INVOKABLE void toggleCommunity(int id);
    /// Saves the ticked set (in tick order) for the butler; on success leaves the edit mode and
    /// reloads.
    Q_INVOKABLE void confirmModify();
    /// Pulling the list down: reloads outside the edit mode, nothing in it (the pull ends at once).
    Q_INVOKABLE void refresh();
    /// The back arrow: leaves the edit mode, else closes the page.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();

protected:
    void onInit() override;

private:
    [[nodiscard]] QVariantMap userForm() const;
    [[nodiscard]] static QList<Community> parse(const QJsonObject &reply);
    [[nodiscard]] QList<int> savedIds() const;
    /// The butler's communities, the second step of load `load`: they become the selection and
    /// lead the list.
    void loadSelectedCommunities(int load);

    RiderModelPtr m_butler = std::make_shared<RiderModel>();
    QList<Community> m_all;
    QList<Community> m_butlerCommunities;
    QList<int> m_selection;
    bool m_canModify = false;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
