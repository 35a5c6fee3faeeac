#pragma once

#include "data/models/people_models.h"
#include "pagekit/controller.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace app {

class TimeCenterService;

/// The shared half of the detail pages of the station's people (rider with and without map,
/// butler, loader): the person record the list passed (changed in place), what the rows read of
/// it, the dispatch-window panel on the clock, and the settings actions with their requests,
/// sheets, confirm texts and toasts. Each page re-exposes to its view only the actions it
/// offers.
///
/// Every reply and every sheet or dialog callback is bound to the controller: once the page has
/// closed (or the controller is gone) it changes nothing and opens or closes nothing.
class WorkerDetailController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// What the rows show, re-read after every in-place change and every app rebuild: id, name,
    /// mobile, isPartTime, workType ("兼职"/"全职"), workingState, workingStateTime (null when
    /// absent), stateText, maxOrderCount, maxTransferCount, transferLeft, waitingEndTime (null when
    /// absent).
    Q_PROPERTY(QVariantMap worker READ workerRow NOTIFY workerChanged)
    /// True while the record's dispatch window is open (waitingEndTime after the clock's second).
    Q_PROPERTY(bool dispatchPanelShown READ dispatchPanelShown NOTIFY dispatchPanelShownChanged)
public:
    static inline const QString kUpdateConfigPath = QStringLiteral("/shop/user/update_config");
    static inline const QString kSwitchTypePath = QStringLiteral("/shop/user/switch_type");
    static inline const QString kOfflinePath = QStringLiteral("/shop/user/offline");
    static inline const QString kFinishDispatchPath = QStringLiteral("/shop/user/finish_dispatch");

    /// The rows of the role sheet; row i selects userType i + 1.
    [[nodiscard]] static QStringList roleRows();
    /// The word of userType (1 "骑手", 2 "装货人员", 3 "管家") in the role confirm text.
    [[nodiscard]] static QString roleWord(int userType);
    /// The working state's text (0 "休息中" … 6 "派单中"; any other value or none: empty).
    [[nodiscard]] static QString stateText(std::optional<qint64> workingState);
    /// What the rows show of `worker` (see the `worker` property).
    [[nodiscard]] static QVariantMap rowOf(const RiderModel &worker);

    [[nodiscard]] RiderModelPtr worker() const { return m_worker; }
    [[nodiscard]] QVariantMap workerRow() const;
    [[nodiscard]] bool dispatchPanelShown() const { return m_panelShown; }

    /// The phone icon: asks "打给" + name, then calls the person's mobile.
    Q_INVOKABLE void callWorker() const;
    /// The back arrow: closes the page without a result.
    Q_INVOKABLE void back() const;

Q_SIGNALS:
    void workerChanged();
    void dispatchPanelShownChanged();

protected:
    /// `argumentKey`: where the list put the record in the page's arguments ("rider", "butler",
    /// "loader"). `followsDispatchWindow`: whether the page shows the dispatch panel.
    WorkerDetailController(QString argumentKey, bool followsDispatchWindow, QObject *parent);

    void onInit() override;
    void onClose() override;

    /// The record shown (tests and pages that are handed one directly).
    void setWorker(RiderModelPtr worker);

    // --- the settings actions ---------------------------------------------------------------
    /// Order limit + 1 / − 1: {userId, maxOrderCount}.
    void addMaxTakeCount();
    void reduceMaxTakeCount();
    /// Transfer limit + 1 / − 1: {userId, maxOrderCount (as it stands), maxTransferCount}.
    void addMaxTransferCount();
    void reduceTransferCount();
    /// The "全职"/"兼职" sheet, then {userId, maxOrderCount, isPartTime}.
    void switchUserType();
    /// The role sheet; a row asks to confirm and then runs switchRole. The button's place and
    /// size are not used.
    void showRoleDrop();
    /// Confirm "确认将…身份转为…么?", then {userId, userType}; on success "转换成功" and the page
    /// closes with true.
    void switchRole(int userType);
    /// Confirm "确定要将骑手… 强制下线", then {userId}; on success "强制下线成功！" and
    /// riderOffline() runs.
    void offlineRider();
    /// Confirm "确定停止给…派单?", then {userId}; on success waitingEndTime becomes 0.
    void finishDispatch();

    /// After a successful forced log-off (the map page reloads its map).
    virtual void riderOffline() {}

    /// True while replies and callbacks may still act on the page.
    [[nodiscard]] bool isLive() const { return !isClosed(); }

private:
    /// Posts `body` to update_config; on success `apply` writes the sent values into the record.
    void updateConfig(const QVariantMap &body, const std::function<void(RiderModel &)> &apply);
    /// Posts `body` to `path` with the loading overlay; `onSuccess` runs on status 0 while live.
    void post(const QString &path, const QVariantMap &body, std::function<void()> onSuccess);
    /// The record changed in place: tell this page, then ask the whole app to rebuild.
    void changedInPlace();
    void updatePanel();
    [[nodiscard]] qint64 userId() const;
    [[nodiscard]] QString name() const;

    QString m_argumentKey;
    bool m_followsDispatchWindow;
    RiderModelPtr m_worker;
    QPointer<TimeCenterService> m_clock;
    bool m_panelShown = false;
};

} // namespace app
