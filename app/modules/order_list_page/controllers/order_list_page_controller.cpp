/*
 * Loads an order history page by page for filters taken from the navigation arguments, and hands
 * the list to QML. onInit must run before onReady, because the first request already sends the
 * four filters. The first load, a refresh, the next page and the reload after a detail page all go
 * through loadOrdersWithPeriod, whose reply handler replaces or extends m_orders and moves
 * m_nextPage on. m_listGeneration ties a reply to the list it was requested for, and m_loads is
 * told how a load of the current list ended.
 */
#include "modules/order_list_page/controllers/order_list_page_controller.h"

#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(OrderListPageLog, "app.order_list_page")

namespace app {

namespace {

// Absent, null and non-numeric values all give nullopt, while 0 stays a real value. The text "2"
// converts to 2; "abc" clears ok and counts as not given.
OptInt intArgument(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? OptInt(number) : std::nullopt;
}

OptText textArgument(const QVariantMap &arguments, const QString &key)
{
    const QVariant value = arguments.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// An empty optional becomes an invalid QVariant, so "not given" stays distinct from 0: status 0 is
// sent, a missing status is not.
QVariant wireValue(const OptInt &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant wireValue(const OptText &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

void OrderListPageController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    m_period = intArgument(arguments, QStringLiteral("period"));
    m_status = intArgument(arguments, QStringLiteral("status"));
    m_startTime = textArgument(arguments, QStringLiteral("startTime"));
    m_endTime = textArgument(arguments, QStringLiteral("endTime"));
}

void OrderListPageController::onReady()
{
    loadOrdersWithPeriod(false);
}

QString OrderListPageController::title() const
{
    return titleFor(m_period, m_status, m_startTime, m_endTime);
}

// A missing period counts as 1 and a missing status as 0, so a page opened without arguments is
// titled "今日完成订单". A number without a case adds no text: period 1 with status 3 gives "今日订单".
QString OrderListPageController::titleFor(const OptInt &period, const OptInt &status, const OptText &startTime,
                                          const OptText &endTime)
{
    QString text;
    switch (period.value_or(1)) {
    case 1:
        text = QStringLiteral("今日");
        break;
    case 2:
        text = QStringLiteral("本月");
        break;
    case 3:
        text = QStringLiteral("上月");
        break;
    case 4:
        // The first ten characters drop the time of day: "2024-05-01 00:00:00" becomes
        // "2024-05-01". A missing bound leaves its side of the dash blank.
        text = startTime.value_or(QString()).left(10) + QStringLiteral(" - ") + endTime.value_or(QString()).left(10);
        break;
    default:
        break;
    }
    switch (status.value_or(0)) {
    case 0:
        text += QStringLiteral("完成");
        break;
    case 1:
        text += QStringLiteral("超时");
        break;
    case 2:
        text += QStringLiteral("异常");
        break;
    case 4:
        text += QStringLiteral("取消");
        break;
    case 5:
        text += QStringLiteral("蜂鸟");
        break;
    case 6:
        text += QStringLiteral("自提");
        break;
    default:
        break;
    }
    return text + QStringLiteral("订单");
}

QVariantList OrderListPageController::ordersQml() const
{
    QVariantList list;
    list.reserve(m_orders.size());
    for (const TaskModel &order : m_orders)
        list.append(QVariant::fromValue(order));
    return list;
}

void OrderListPageController::setLoadState(LoadState state)
{
    pagekit::assign(this, m_loadState, state, &OrderListPageController::loadStateChanged);
}

void OrderListPageController::loadOrdersWithPeriod(bool isPullRefresh, bool isReload, bool useLoading)
{
    // A pull keeps the current list on screen; other loads switch to the loading state until the
    // reply sets success or error.
    if (!isPullRefresh)
        setLoadState(LoadState::loading);
    // The bump comes before the copy below, so this reload's own reply matches while replies to
    // earlier requests no longer do. Loading a next page leaves the number alone, as it extends
    // the same list.
    if (isReload)
        ++m_listGeneration;
    const quint64 generation = m_listGeneration;
    const int page = isReload ? 0 : m_nextPage;
    const int load = m_loads->start(isReload);
    // A null value is left out of the form: the server reads an absent field as not given.
    const QVariantMap body{{QStringLiteral("period"), wireValue(m_period)},
                           {QStringLiteral("status"), wireValue(m_status)},
                           {QStringLiteral("pageSize"), kPageSize},
                           {QStringLiteral("pageNo"), page},
                           {QStringLiteral("startTime"), wireValue(m_startTime)},
                           {QStringLiteral("endTime"), wireValue(m_endTime)}};
    HttpUtil::create()->post(kListPath, body, this,
                             [this, generation, page, isReload, load](const HttpUtil::Reply &reply) {
                                 // An overtaken reply leaves before touching the list, the page
                                 // number or the load state, which by now belong to the newer
                                 // reload.
                                 if (generation != m_listGeneration)
                                     return;
                                 if (!HttpUtil::succeeded(reply)) {
                                     // A failed next page keeps the loaded orders and their state.
                                     // m_nextPage has not moved either, so the next pull up asks
                                     // for the same page again.
                                     if (isReload)
                                         setLoadState(LoadState::error);
                                     m_loads->end(load, false);
                                     return;
                                 }
                                 QList<TaskModel> received = json::toModelList<TaskModel>(
                                     reply->value(QStringLiteral("orders")).toArray());
                                 // Counted before the move below empties the list. With 20 a page,
                                 // 20 orders mean there may be more and 7 mean the end; a total of
                                 // exactly 40 is found out by an empty third page.
                                 const bool noMore = received.size() < kPageSize;
                                 // Counted from the page requested, so a reload of page 0 sets
                                 // this back to 1 however far the old list had got.
                                 pagekit::assign(this, m_nextPage, page + 1, &OrderListPageController::nextPageChanged);
                                 if (isReload)
                                     m_orders = std::move(received);
                                 else
                                     m_orders.append(received);
                                 Q_EMIT ordersChanged();
                                 setLoadState(LoadState::success);
                                 m_loads->end(load, true, noMore);
                             },
                             {.useLoading = useLoading});
}

void OrderListPageController::refresh()
{
    loadOrdersWithPeriod(true, true, false);
}

void OrderListPageController::loadMore()
{
    loadOrdersWithPeriod(true, false, false);
}

// An index outside the current list is ignored, as the list may have shrunk since the row was
// drawn. The order travels as a value, so a later reload does not change what was passed.
void OrderListPageController::goToDetail(int index)
{
    if (index < 0 || index >= m_orders.size())
        return;
    // Dropped before navigating, so that the detail page does not meet a controller left from an
    // earlier order.
    PageRegistry::removeController(PageRoutes::kOrderDetail);
    PageRegistry::to(PageRoutes::kOrderDetail, {{QStringLiteral("taskModel"), QVariant::fromValue(m_orders.at(index))}})
        .then(this, [this](const QVariant &result) {
            // The result can arrive after this page has closed. The reload counts as a pull, which
            // keeps the list visible under the overlay.
            if (!isClosed() && result.toBool())
                loadOrdersWithPeriod(true, true, true);
        });
}

void OrderListPageController::goSearch()
{
    PageRegistry::to(PageRoutes::kSearchPage);
}

void OrderListPageController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
