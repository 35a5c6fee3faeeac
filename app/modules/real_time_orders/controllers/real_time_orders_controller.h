#pragma once

#include "data/models/board_models.h"
#include "data/models/order_models.h"
#include "data/models/order_status.h"
#include "data/view_models/order_list_model.h"
#include "pagekit/controller.h"
#include "pagekit/result.h"
#include "widgets/list_loads.h"
#include "widgets/state_container.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// Controller of the live order board: the tabs of one state group, the orders of each tab (a
/// model per tab, filled page by page), the selected vehicle tab's orders under their vehicles,
/// and the actions of the cards and vehicle groups.
///
/// Every load is tied to the tab it was asked for: its reply fills that tab's list only, and a
/// reply older than the latest request of its tab is dropped, so quick tab switches never mix
/// the orders of two states.
class RealTimeOrdersController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(app::OrderStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    /// The tab entries (OrderTabEntry) of the opened group, in tab order.
    Q_PROPERTY(QVariantList currentTabConfig READ currentTabConfigQml NOTIFY tabConfigChanged)
    Q_PROPERTY(int pageNo READ pageNo NOTIFY pageNoChanged)
    /// A LoadState value.
    Q_PROPERTY(int loadState READ loadStateValue NOTIFY loadStateChanged)
    /// The selected tab's orders under their vehicles (empty unless a vehicle tab is selected).
    Q_PROPERTY(app::VehicleGroupModel *vehicleGroups READ vehicleGroups CONSTANT)
    /// Every load of the tabs' lists, named by the tab's status code, followed by the tabs'
    /// pull-to-refresh lists.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kListPath = QStringLiteral("/shop/order/list_info");
    static inline const QString kReSchedulePath = QStringLiteral("/order/re_schedule");
    static constexpr int kPageSize = 10;

    explicit RealTimeOrdersController(QObject *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] OrderStatus status() const { return m_status; }
    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    [[nodiscard]] const QList<OrderTabEntry> &currentTabConfig() const { return m_tabConfig; }
    [[nodiscard]] QVariantList currentTabConfigQml() const;
    [[nodiscard]] int pageNo() const { return m_pageNo; }
    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] int loadStateValue() const { return int(m_loadState); }
    [[nodiscard]] VehicleGroupModel *vehicleGroups() const { return m_vehicleGroups; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }
    /// The vehicles of the selected vehicle tab's latest reply, in board order.
    [[nodiscard]] const QList<VehicleGroupModel::Entry> &vehicleStates() const { return m_vehicleStates; }

    /// The list of the tab whose statusCode is `code` (null for a code outside the group).
    Q_INVOKABLE [[nodiscard]] app::OrderListModel *ordersOf(int code) const;
    /// The lists by statusCode.
    [[nodiscard]] const QHash<int, OrderListModel *> &ordersByCode() const { return m_ordersByCode; }

    /// Picks the group and the tab of `status` and makes an empty list per tab.
    void dealWithStatus(OrderStatus status);
    /// Loads page 0 of the selected tab, or with `isPullRefresh` false its next page.
    Q_INVOKABLE void fetchData(bool isPullRefresh = true);
    /// The shown tab page changed (swipe or tap).
    Q_INVOKABLE void onPageChanged(int index);

    /// Actions of the cards; each takes a TaskModel value.
    Q_INVOKABLE void goToDetail(const QVariant &order);
    Q_INVOKABLE void dispatchOrder(const QVariant &order);
    Q_INVOKABLE void rebindButler(const QVariant &order);
    Q_INVOKABLE void rebindRider(const QVariant &order);
    /// Actions of the vehicle groups: a TransferTask value, a vehicle id (may be null).
    Q_INVOKABLE void jumpTransferModify(const QVariant &transferTask);
    Q_INVOKABLE void transferRecord(const QVariant &vehicleId);
    /// The app bar's buttons: back (no result), scan, search.
    Q_INVOKABLE void back();
    Q_INVOKABLE void goScan();
    Q_INVOKABLE void goSearch();
    /// A person row's tap: asks, then calls `mobile`; nothing when the order names nobody.
    Q_INVOKABLE void callPerson(const QString &name, const QString &mobile) const;

    // --- what a card shows on the tab of `status` ---------------------------------------------
    /// The action button's label ("" for none).
    Q_INVOKABLE [[nodiscard]] static QString actionLabel(app::OrderStatus status);
    /// Which person rows a card shows: "loader", "butler", and "rider" on order cards.
    Q_INVOKABLE [[nodiscard]] static bool showsLoader(app::OrderStatus status);
    Q_INVOKABLE [[nodiscard]] static bool showsButler(app::OrderStatus status);
    Q_INVOKABLE [[nodiscard]] static bool isVehicleTab(app::OrderStatus status);
    Q_INVOKABLE [[nodiscard]] static bool showsTransferRow(app::OrderStatus status);
    /// The community line of an order card (the counter tab only).
    Q_INVOKABLE [[nodiscard]] static bool showsCommunity(app::OrderStatus status);
    /// The divider of a card: not on "仓内准备", nor inside a vehicle group on "待取货".
    Q_INVOKABLE [[nodiscard]] static bool showsDivider(app::OrderStatus status, bool inGroup);
    /// Runs the action button of a card on the tab of `status`.
    Q_INVOKABLE void runAction(app::OrderStatus status, const QVariant &order);

Q_SIGNALS:
    void titleChanged();
    void statusChanged();
    void tabIndexChanged();
    void tabConfigChanged();
    void pageNoChanged();
    void loadStateChanged();

protected:
    void onInit() override;

private:
    struct Request
    {
        int code = 0;
        quint64 serial = 0;
        bool nextPage = false;
        bool vehicleTab = false;
        int load = 0; ///< its number in m_loads
    };

    void setLoadState(LoadState state);
    void onListReply(const Request &request, const std::optional<QJsonObject> &reply);
    [[nodiscard]] std::optional<OrderTabEntry> selectedEntry() const;
    /// Runs `fn` with a pushed page's result unless the board has been closed since.
    void afterPage(const pagekit::Result &result, std::function<void(const QVariant &)> fn);
    /// Reloads from page 0 when a pushed page closes with true.
    void reloadOnTrue(const pagekit::Result &result);

    QString m_title;
    OrderStatus m_status = OrderStatus::pending;
    QList<OrderTabEntry> m_tabConfig;
    int m_tabIndex = 0;
    int m_pageNo = 0;
    LoadState m_loadState = LoadState::success;
    QHash<int, OrderListModel *> m_ordersByCode;
    QHash<int, quint64> m_latestRequest;
    quint64 m_requestSerial = 0;
    QList<VehicleGroupModel::Entry> m_vehicleStates;
    VehicleGroupModel *m_vehicleGroups = nullptr;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
