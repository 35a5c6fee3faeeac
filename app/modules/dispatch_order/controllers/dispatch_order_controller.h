#pragma once

#include "data/models/order_models.h"
#include "data/models/people_models.h"
#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <array>

namespace pagekit {
class Route;
}

namespace app {

/// Controller of the dispatch page "订单指派": who carries one order. A rider (tab "骑手") or a
/// vehicle (tab "车辆", only for users who are not limited) with a re-dispatch reason, the
/// outside courier "蜂鸟" when the server offers it, or back to the counter. The picks of the
/// two tabs are independent and survive tab changes and reloads; the shown tab decides which
/// one is used. Every success closes the page with true.
class DispatchOrderController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    /// 2 while the user is not limited, else 1 (riders only).
    Q_PROPERTY(int tabCount READ tabCount NOTIFY orderChanged)
    Q_PROPERTY(bool ableExternal READ ableExternal NOTIFY capacityChanged)
    /// [{id, name, workingState, workingStateTime, totalOrderCount, maxOrderCount, communities,
    /// picked}] of the riders and of the vehicles, in dispatch order.
    Q_PROPERTY(QVariantList riderRows READ riderRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList vehicleRows READ vehicleRows NOTIFY rowsChanged)
    /// "回到台面" is offered for every order that is not at the counter.
    Q_PROPERTY(bool showsBackToCounter READ showsBackToCounter NOTIFY orderChanged)
    Q_PROPERTY(QString dispatchLabel READ dispatchLabel NOTIFY rowsChanged)
    /// Whether something is picked on the shown tab (the button is filled then).
    Q_PROPERTY(bool hasPick READ hasPick NOTIFY rowsChanged)
public:
    static inline const QString kCapacityPath = QStringLiteral("/order/available_dispatch_capacity");
    static inline const QString kDispatchPath = QStringLiteral("/order/dispatch");
    static inline const QString kReSchedulePath = QStringLiteral("/order/re_schedule");
    static constexpr int kRidersTab = 0;
    static constexpr int kVehiclesTab = 1;
    /// The working states listed, in the order the lists show them; others are left out.
    static constexpr std::array<qint64, 6> kStateOrder{3, 6, 2, 4, 5, 1};

    using Controller::Controller;

    /// The elements of `list` whose working state is listed, grouped in dispatch order, each
    /// group in the list's own order; `list` itself is left as it is.
    template <class T>
    [[nodiscard]] static QList<T> sortState(const QList<T> &list)
    {
        QList<T> sorted;
        for (const qint64 state : kStateOrder) {
            for (const T &entry : list) {
                if (entry.workingState == state)
                    sorted.append(entry);
            }
        }
        return sorted;
    }

    [[nodiscard]] const TaskModel &order() const { return m_order; }
    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    [[nodiscard]] int tabCount() const { return m_tabCount; }
    [[nodiscard]] bool ableExternal() const { return m_ableExternal; }
    [[nodiscard]] const QList<RiderModel> &riders() const { return m_riders; }
    [[nodiscard]] const QList<VehicleModel> &vehicles() const { return m_vehicles; }
    [[nodiscard]] const RiderModel &pickedRider() const { return m_pickedRider; }
    [[nodiscard]] const VehicleModel &pickedVehicle() const { return m_pickedVehicle; }
    [[nodiscard]] QVariantList riderRows() const;
    [[nodiscard]] QVariantList vehicleRows() const;
    [[nodiscard]] bool showsBackToCounter() const { return m_order.taskStatus != 0; }
    [[nodiscard]] QString dispatchLabel() const;
    [[nodiscard]] bool hasPick() const;
    /// The state of the back-to-counter dialog's tick box "不再自动派给车".
    [[nodiscard]] bool notAutoDispatch() const { return m_notAutoDispatch; }

    /// Loads who could take the order; the last reply to arrive fills the lists.
    void fetchInfo();
    /// The tab area shows page `index` (by a swipe or a tab tap): loads again, then switches.
    Q_INVOKABLE void onPageChanged(int index);
    Q_INVOKABLE void pickRider(int index);
    Q_INVOKABLE void pickVehicle(int index);
    /// The shown tab's pick gets the order, after a reason and a confirmation; nothing without
    /// a pick on that tab.
    Q_INVOKABLE void onDispatchClick();
    /// The outside courier gets the order, after a confirmation.
    Q_INVOKABLE void dispatchOthers();
    /// The order goes back to the counter, after a confirmation with the tick box.
    Q_INVOKABLE void backAutoDispatch();
    /// The back-to-counter dialog's tick box changed.
    Q_INVOKABLE void setNotAutoDispatch(bool value);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void tabIndexChanged();
    void orderChanged();
    void capacityChanged();
    void rowsChanged();

protected:
    void onInit() override;

private:
    /// Posts `body` (with the order's id) to `path` and closes the page with true on success.
    void sendAndClose(const QString &path, QVariantMap body);

    TaskModel m_order;
    int m_tabIndex = kRidersTab;
    int m_tabCount = 2;
    bool m_ableExternal = false;
    QList<RiderModel> m_riders;
    QList<VehicleModel> m_vehicles;
    RiderModel m_pickedRider;
    VehicleModel m_pickedVehicle;
    bool m_notAutoDispatch = false;
};

} // namespace app
