/*
 * Runs a tabbed order board: the route arguments pick a tab group, each tab gets its own list
 * model, and paged requests fill them. A load goes from fetchData through an HTTP post to
 * onListReply, which matches the reply to its tab by status code and serial number. Tab index,
 * page number and load state are shared by all tabs and describe the selected one, so they must be
 * set before fetchData is called. Card actions open another page or post directly, and most of
 * them reload the selected tab afterwards.
 */
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/url_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(RealTimeOrdersLog, "app.real_time_orders")

namespace app {

namespace {

// Names both the route argument, which holds an OrderStatus, and the request field, which holds a
// tab's integer status code.
const QString kStatusKey = QStringLiteral("status");

/// The orders of a reply, or none when "orders" is missing or holds anything but objects.
std::optional<QList<TaskModel>> ordersOfReply(const QJsonObject &reply)
{
    // An empty array is a valid answer and yields an empty list, which clears the tab. A single
    // non-object item rejects the whole reply, so the caller never shows part of a page.
    const QJsonValue value = reply.value(QStringLiteral("orders"));
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QList<TaskModel> orders;
    orders.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            return std::nullopt;
        orders.append(TaskModel::fromJson(item.toObject()));
    }
    return orders;
}

/// The vehicles of a reply in board order: those that arrived at the shop first, each part in
/// reply order; one entry per name, a later state replacing an earlier one in its place.
QList<VehicleGroupModel::Entry> vehicleStatesOfReply(const QJsonObject &reply)
{
    // "Later" means later in this walk, not in the reply. For A (not arrived), B (arrived), A
    // (arrived), the parts are [B, A] and [A], so the result is B, A, and A ends with its
    // not-arrived state because the others are walked last.
    QList<VehicleStateModel> arrived;
    QList<VehicleStateModel> others;
    for (const QJsonValue &item : reply.value(QStringLiteral("vehicles")).toArray()) {
        if (!item.isObject())
            continue;
        VehicleStateModel state = VehicleStateModel::fromJson(item.toObject());
        (state.arrivedShop ? arrived : others).append(std::move(state));
    }
    QList<VehicleGroupModel::Entry> entries;
    for (const QList<VehicleStateModel> *part : {&arrived, &others}) {
        for (const VehicleStateModel &state : *part) {
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&](const VehicleGroupModel::Entry &e) { return e.first == state.vehicleName; });
            if (same != entries.end())
                same->second = state;
            else
                entries.append({state.vehicleName, state});
        }
    }
    return entries;
}

bool isTrue(const QVariant &value)
{
    // The type must be bool itself: 1 or the text "true" does not count, and neither does the
    // invalid value of a page that returned nothing.
    return value.isValid() && value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

} // namespace

// The group model is created once and later only cleared or rebuilt, because QML reads it through
// a CONSTANT property and would not notice a replacement.
RealTimeOrdersController::RealTimeOrdersController(QObject *parent)
    : Controller(parent)
    , m_vehicleGroups(new VehicleGroupModel(this))
{
}

void RealTimeOrdersController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // Without a status argument the member keeps its default, pending, and the board opens on that
    // state's group.
    const QVariant status = arguments.value(kStatusKey);
    if (status.isValid())
        m_status = status.value<OrderStatus>();
    pagekit::assign(this, m_title, arguments.value(QStringLiteral("title")).toString(),
                    &RealTimeOrdersController::titleChanged);
    Q_EMIT statusChanged();
    dealWithStatus(m_status);
    // Set before the fetch, which reads this state and then sends the first request with
    // useLoading off.
    setLoadState(LoadState::loading);
    fetchData();
}

void RealTimeOrdersController::dealWithStatus(OrderStatus status)
{
    // A status that belongs to no group leaves the tabs, the index and the lists as they were.
    const auto position = orderGroupOf(status);
    if (!position)
        return;
    m_tabConfig = orderGroups().at(position->group).entries;
    pagekit::assign(this, m_tabIndex, position->index, &RealTimeOrdersController::tabIndexChanged);
    // The old models are deleted at once, so pointers obtained from ordersOf must not be kept
    // across this call. Clearing the hash right after keeps it from handing out deleted models.
    qDeleteAll(m_ordersByCode);
    m_ordersByCode.clear();
    for (const OrderTabEntry &entry : std::as_const(m_tabConfig))
        m_ordersByCode.insert(entry.statusCode, new OrderListModel(this));
    // Emitted last, so that a handler asking ordersOf for one of the new codes finds its list.
    Q_EMIT tabConfigChanged();
}

QVariantList RealTimeOrdersController::currentTabConfigQml() const
{
    QVariantList entries;
    for (const OrderTabEntry &entry : m_tabConfig)
        entries.append(QVariant::fromValue(entry));
    return entries;
}

OrderListModel *RealTimeOrdersController::ordersOf(int code) const
{
    return m_ordersByCode.value(code, nullptr);
}

std::optional<OrderTabEntry> RealTimeOrdersController::selectedEntry() const
{
    // Also covers the time before a group is chosen, when the configuration is empty and index 0
    // is already out of range.
    if (m_tabIndex < 0 || m_tabIndex >= m_tabConfig.size())
        return std::nullopt;
    return m_tabConfig.at(m_tabIndex);
}

void RealTimeOrdersController::setLoadState(LoadState state)
{
    if (m_loadState == state)
        return;
    m_loadState = state;
    Q_EMIT loadStateChanged();
}

void RealTimeOrdersController::fetchData(bool isPullRefresh)
{
    const auto entry = selectedEntry();
    if (!entry || isClosed())
        return;
    // Pages count from 0: a refresh asks for page 0, and the next load with isPullRefresh false
    // asks for page 1.
    pagekit::assign(this, m_pageNo, isPullRefresh ? 0 : m_pageNo + 1, &RealTimeOrdersController::pageNoChanged);
    // The serial grows across all tabs, while m_latestRequest keeps the newest one per code. If
    // tab A sends 1, tab B sends 2 and A is refreshed with 3, reply 1 is dropped but reply 2 still
    // fills B.
    const Request request{entry->statusCode, ++m_requestSerial, !isPullRefresh, isVehicleState(entry->status),
                          m_loads->start(isPullRefresh, entry->statusCode)};
    m_latestRequest.insert(request.code, request.serial);
    const QVariantMap form{
        {QStringLiteral("pageNo"), m_pageNo}, {QStringLiteral("pageSize"), kPageSize}, {kStatusKey, request.code}};
    HttpUtil::create()->post(kListPath, form, this,
                             [this, request](const HttpUtil::Reply &reply) { onListReply(request, reply); },
                             {.useLoading = m_loadState != LoadState::loading});
}

void RealTimeOrdersController::onListReply(const Request &request, const std::optional<QJsonObject> &reply)
{
    if (m_latestRequest.value(request.code) != request.serial)
        return; // a newer load of this tab is under way
    // Selection is judged when the reply arrives, not when it was asked for. A tab left in the
    // meantime still gets its orders, but must not change the load state or vehicle groups of the
    // tab now shown.
    const auto entry = selectedEntry();
    const bool selected = entry && entry->statusCode == request.code;
    if (!HttpUtil::succeeded(reply)) {
        if (selected)
            setLoadState(LoadState::error);
        m_loads->end(request.load, false);
        return;
    }
    const std::optional<QList<TaskModel>> orders = ordersOfReply(*reply);
    // Set before the orders are checked, so an answered request with unreadable orders shows the
    // kept list and not the error state.
    if (selected)
        setLoadState(LoadState::success);
    if (!orders) {
        qCWarning(RealTimeOrdersLog) << "list of status" << request.code << "without readable orders; lists kept";
        m_loads->end(request.load, true);
        return;
    }
    // The list can be gone if dealWithStatus switched to another group while the request was under
    // way.
    OrderListModel *list = m_ordersByCode.value(request.code, nullptr);
    if (!list) {
        m_loads->end(request.load, false);
        return;
    }
    // Only a next page of an ordinary tab is added to the end. Vehicle tabs replace their list on
    // every reply, as refreshes do.
    if (request.nextPage && !request.vehicleTab)
        list->append(*orders);
    else
        list->reset(*orders);
    // One group model serves all vehicle tabs, so only the selected tab may fill it. The list must
    // be updated first, because the groups are built from its orders.
    if (request.vehicleTab && selected) {
        m_vehicleStates = vehicleStatesOfReply(*reply);
        m_vehicleGroups->rebuild(m_vehicleStates, list->orders());
    }
    m_loads->end(request.load, true);
}

void RealTimeOrdersController::onPageChanged(int index)
{
    if (index < 0 || index >= m_tabConfig.size() || isClosed())
        return;
    // Index, load state and page number have to be in place before the fetch below: it takes the
    // tab from the index and turns useLoading off while the state is loading.
    pagekit::assign(this, m_tabIndex, index, &RealTimeOrdersController::tabIndexChanged);
    setLoadState(LoadState::loading);
    pagekit::assign(this, m_pageNo, 0, &RealTimeOrdersController::pageNoChanged);
    pagekit::assign(this, m_status, m_tabConfig.at(index).status, &RealTimeOrdersController::statusChanged);
    // The groups belong to the tab they were built for; the new tab's reply builds its own.
    if (!m_vehicleStates.isEmpty() || m_vehicleGroups->count() > 0) {
        m_vehicleStates.clear();
        m_vehicleGroups->clear();
    }
    fetchData(true);
}

// --- actions -----------------------------------------------------------------------------------

void RealTimeOrdersController::afterPage(const pagekit::Result &result, std::function<void(const QVariant &)> fn)
{
    // The callback owns fn, since it may run long after this method has returned.
    result.then(this, [this, fn = std::move(fn)](const QVariant &value) {
        if (!isClosed())
            fn(value);
    });
}

void RealTimeOrdersController::reloadOnTrue(const pagekit::Result &result)
{
    afterPage(result, [this](const QVariant &value) {
        if (isTrue(value))
            fetchData();
    });
}

void RealTimeOrdersController::goToDetail(const QVariant &order)
{
    const auto entry = selectedEntry();
    PageRegistry::removeController(PageRoutes::kOrderDetail);
    // Follows the selected tab, because onPageChanged keeps m_status in step with it. The later
    // third-party states, third_arrive_shop and third_delivering, give false.
    const bool cancelThird = m_status == OrderStatus::third_pending || m_status == OrderStatus::third_assigned;
    PageRegistry::to(PageRoutes::kOrderDetail,
                     {{QStringLiteral("taskModel"), QVariant::fromValue(order.value<TaskModel>())},
                      {QStringLiteral("showRepair"), entry ? entry->showRepairQml() : QVariant::fromValue(nullptr)},
                      {QStringLiteral("abnormal"), entry ? entry->abnormalQml() : QVariant::fromValue(nullptr)},
                      {QStringLiteral("cancelThird"), cancelThird}});
}

void RealTimeOrdersController::dispatchOrder(const QVariant &order)
{
    PageRegistry::removeController(PageRoutes::kDispatchOrder);
    reloadOnTrue(PageRegistry::to(PageRoutes::kDispatchOrder,
                                  {{QStringLiteral("model"), QVariant::fromValue(order.value<TaskModel>())}}));
}

void RealTimeOrdersController::rebindButler(const QVariant &order)
{
    PageRegistry::removeController(PageRoutes::kSelectButler);
    reloadOnTrue(PageRegistry::to(PageRoutes::kSelectButler,
                                  {{QStringLiteral("model"), QVariant::fromValue(order.value<TaskModel>())}}));
}

void RealTimeOrdersController::jumpTransferModify(const QVariant &transferTask)
{
    // Reloads whatever value the page returns, unlike dispatchOrder and rebindButler, which
    // require true.
    afterPage(
        PageRegistry::to(PageRoutes::kTransferTaskModify,
                         {{QStringLiteral("transferTask"), QVariant::fromValue(transferTask.value<TransferTask>())}}),
        [this](const QVariant &) { fetchData(); });
}

void RealTimeOrdersController::transferRecord(const QVariant &vehicleId)
{
    // An absent id is passed on as null and not converted to 0, so the transfer page can tell "no
    // vehicle" from a real number; it turns null into -1.
    const QVariant id = vehicleId.isValid() && !vehicleId.isNull() ? QVariant(vehicleId.toLongLong())
                                                                   : QVariant::fromValue(nullptr);
    afterPage(PageRegistry::to(PageRoutes::kRecordTransfer, {{QStringLiteral("currentVehicleId"), id}}),
              [this](const QVariant &) { fetchData(); });
}

void RealTimeOrdersController::back()
{
    pagekit::Navigator::instance().back();
}

void RealTimeOrdersController::goScan()
{
    afterPage(PageRegistry::to(PageRoutes::kCodeScan), [this](const QVariant &) { fetchData(); });
}

void RealTimeOrdersController::goSearch()
{
    PageRegistry::to(PageRoutes::kSearchPage);
}

void RealTimeOrdersController::rebindRider(const QVariant &order)
{
    const TaskModel task = order.value<TaskModel>();
    if (!task.id)
        return;
    // Copied out because the dialog's confirmation runs after this method has ended and its task
    // is gone.
    const qint64 orderId = *task.id;
    DialogUtil::showDialog(
        {.title = QStringLiteral("确认要将 ") + CommonUtil::oneLine(task.title) + QStringLiteral(" 派回台面？"),
         .onConfirm = pagekit::guarded(this, [this, orderId] {
             HttpUtil::create()->post(
                 kReSchedulePath,
                 QVariantMap{{QStringLiteral("orderId"), orderId}, {QStringLiteral("notAutoDispatchTo"), 1}}, this,
                 [this](const HttpUtil::Reply &reply) {
                     if (HttpUtil::succeeded(reply))
                         fetchData();
                 },
                 {.useLoading = true});
         })});
}

void RealTimeOrdersController::callPerson(const QString &name, const QString &mobile) const
{
    if (name.isEmpty() || mobile.isEmpty())
        return;
    UrlUtil::callWithNum(name, mobile);
}

QString RealTimeOrdersController::actionLabel(OrderStatus status)
{
    // There is no default branch, so a compiler with switch warnings enabled can point out a state
    // that is not listed. States without a button fall through to the empty label.
    switch (status) {
    case OrderStatus::pending:
    case OrderStatus::addressAbnormal:
        return QStringLiteral("派单");
    case OrderStatus::abnormal:
    case OrderStatus::taking:
    case OrderStatus::preLoad:
    case OrderStatus::loading:
    case OrderStatus::loaded:
    case OrderStatus::arriving:
    case OrderStatus::arrived:
    case OrderStatus::relaying:
        return QStringLiteral("改派");
    case OrderStatus::delivering:
        return QStringLiteral("重回台面");
    case OrderStatus::innerPrepare:
    case OrderStatus::third_pending:
    case OrderStatus::third_assigned:
    case OrderStatus::third_arrive_shop:
    case OrderStatus::third_delivering:
        break;
    }
    return {};
}

void RealTimeOrdersController::runAction(OrderStatus status, const QVariant &order)
{
    // The label decides whether an action exists at all: third_pending has none and stops here,
    // while pending goes on to dispatchOrder. A new state with an action therefore needs a label
    // first.
    if (actionLabel(status).isEmpty())
        return;
    if (status == OrderStatus::delivering)
        rebindRider(order);
    else if (isButlerState(status))
        rebindButler(order);
    else
        dispatchOrder(order);
}

bool RealTimeOrdersController::showsLoader(OrderStatus status)
{
    return isLoaderState(status);
}

bool RealTimeOrdersController::showsButler(OrderStatus status)
{
    return isButlerState(status);
}

bool RealTimeOrdersController::isVehicleTab(OrderStatus status)
{
    return isVehicleState(status);
}

bool RealTimeOrdersController::showsCommunity(OrderStatus status)
{
    return status == OrderStatus::pending;
}

bool RealTimeOrdersController::showsDivider(OrderStatus status, bool inGroup)
{
    // The two cases hide different states: preLoad has no divider inside a group but has one
    // outside, and innerPrepare is the reverse.
    return inGroup ? status != OrderStatus::preLoad : status != OrderStatus::innerPrepare;
}

bool RealTimeOrdersController::showsTransferRow(OrderStatus status)
{
    return isTransferState(status);
}

} // namespace app
