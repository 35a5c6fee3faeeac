/*
 * Takes the order and the page's flags from the navigation arguments once, in onInit, and fetches
 * the detail from the server when no opener passed one. What the page shows is then worked out on
 * demand by OrderDetailDisplay from m_taskModel, m_detail, the flags and the fold state, so a
 * change of state has to be followed by the matching signal for the page to read it again.
 * Confirmed actions go through one dialog-then-post path that closes the page with true on
 * success. Callbacks that arrive later are bound to pageContext() or check isOpen() first, because
 * the page may have left the stack by then.
 */
#include "modules/order_detail/controllers/order_detail_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/url_util.h"
#include "widgets/dialog_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(OrderDetailLog, "app.order_detail")

namespace app {

namespace {

/// A flag argument: true only for a true value; null and absent read as false.
bool flagOf(const QVariantMap &arguments, const QString &key)
{
    // toBool converts, so a number 1 or the text "true" also switches a flag on; isTrue below is
    // stricter.
    const QVariant value = arguments.value(key);
    return value.isValid() && !value.isNull() && value.toBool();
}

// Accepts a real bool only: a page result of 1 or "true" does not count, and neither does the
// invalid value left by a page closed without a result.
bool isTrue(const QVariant &value)
{
    return value.isValid() && value.metaType() == QMetaType::fromType<bool>() && value.toBool();
}

QVariantList rowMapsOf(const QList<DetailRow> &rows)
{
    QVariantList list;
    for (const DetailRow &row : rows)
        list.append(row.toMap());
    return list;
}

} // namespace

OrderDetailController::OrderDetailController(QObject *parent)
    : Controller(parent)
{
}

void OrderDetailController::onInit()
{
    // Set before anything else here, since the fetch at the end binds its reply to this route
    // through pageContext().
    m_route = ownRoute();
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // Without a usable "taskModel" this yields a default-constructed TaskModel rather than
    // failing.
    m_taskModel = arguments.value(QStringLiteral("taskModel")).value<TaskModel>();
    m_showRepair = flagOf(arguments, QStringLiteral("showRepair"));
    m_abnormal = flagOf(arguments, QStringLiteral("abnormal"));
    m_cancelThird = flagOf(arguments, QStringLiteral("cancelThird"));
    // The staff maps name the fetched detail "detailModel"; every other opener "orderDetail".
    QVariant passed = arguments.value(QStringLiteral("orderDetail"));
    // An absent argument is an invalid QVariant, which cannot convert, so a missing "orderDetail"
    // and one of another type both fall through to the second name.
    if (!passed.canConvert<OrderDetail>())
        passed = arguments.value(QStringLiteral("detailModel"));
    const bool fetched = passed.canConvert<OrderDetail>();
    m_detail = fetched ? passed.value<OrderDetail>() : OrderDetail{};
    // Announced before the fetch, so the page can already draw from the passed order while the
    // reply is pending.
    Q_EMIT flagsChanged();
    Q_EMIT orderChanged();
    Q_EMIT actionsChanged();
    if (!fetched)
        getDetailData();
}

bool OrderDetailController::isOpen() const
{
    // m_route is a QPointer and turns null when the route is destroyed, so both a deleted route
    // and an inactive one read as closed.
    return m_route && m_route->isActive();
}

QObject *OrderDetailController::pageContext()
{
    // The cast gives both arms of the conditional one type; a Route pointer and this have no
    // common type of their own.
    return m_route ? static_cast<QObject *>(m_route.data()) : this;
}

QVariant OrderDetailController::orderIdValue() const
{
    // An absent id becomes an invalid QVariant, so the posted map still holds the "orderId" key,
    // without a value.
    return m_taskModel.id ? QVariant(*m_taskModel.id) : QVariant();
}

QVariantList OrderDetailController::cargoLines() const
{
    return OrderDetailDisplay::cargoLines(m_detail);
}

QVariantList OrderDetailController::commonRows() const
{
    return rowMapsOf(OrderDetailDisplay::commonRows(m_taskModel, m_detail));
}

QVariantMap OrderDetailController::deliveryHeader() const
{
    return OrderDetailDisplay::blockHeader(std::nullopt, QString(), m_detail).toMap();
}

QVariantList OrderDetailController::deliveryRows() const
{
    return rowMapsOf(OrderDetailDisplay::deliveryRows(m_detail));
}

QList<DetailAction> OrderDetailController::actions() const
{
    return OrderDetailDisplay::actions(m_taskModel, m_detail, m_showRepair, m_abnormal, m_cancelThird);
}

QVariantList OrderDetailController::actionsQml() const
{
    // The enum travels to QML as an int and comes back through runAction, which casts it again.
    // The label is worked out here because it can depend on the task status.
    QVariantList list;
    for (const DetailAction action : actions())
        list.append(QVariantMap{{QStringLiteral("action"), int(action)},
                                {QStringLiteral("label"), OrderDetailDisplay::actionLabel(action, m_detail)}});
    return list;
}

void OrderDetailController::getDetailData()
{
    // The id is read when the request is made. On failure both models keep their previous content
    // and no signal is sent.
    HttpUtil::create()->post(kDetailPath, QVariantMap{{QStringLiteral("orderId"), orderIdValue()}}, pageContext(),
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // Both models are parsed from the same reply and replaced before
                                 // the first signal, so no getter can combine the new order with
                                 // the old detail.
                                 m_taskModel = TaskModel::fromJson(*reply);
                                 m_detail = OrderDetail::fromJson(*reply);
                                 // Everything on the page follows the new order, the card from taskModel included.
                                 Q_EMIT orderChanged();
                                 // foldText is notified by cargoChanged and the buttons by
                                 // actionsChanged, so orderChanged alone would leave both stale.
                                 Q_EMIT cargoChanged();
                                 Q_EMIT actionsChanged();
                             },
                             {.useLoading = true});
}

void OrderDetailController::closeWith(const QVariant &value)
{
    closeOwnRoute(value);
}

void OrderDetailController::confirmAndPost(const QString &content, const QString &path)
{
    // The path is captured by value, because the answer comes after this method has returned.
    DialogUtil::showDialog({.title = QStringLiteral("提示"),
                            .content = content,
                            .onConfirm = pagekit::guarded(pageContext(), [this, path] {
                                // The order id is read on confirmation, not when the dialog opens,
                                // so a reload in between is taken into account.
                                HttpUtil::create()->post(path, QVariantMap{{QStringLiteral("orderId"), orderIdValue()}},
                                                         pageContext(),
                                                         [this](const HttpUtil::Reply &reply) {
                                                             // A failed post leaves the page open, so the action
                                                             // can be tried again.
                                                             if (!HttpUtil::succeeded(reply))
                                                                 return;
                                                             CommonUtil::showToast(QStringLiteral("操作完成"));
                                                             closeWith(true);
                                                         },
                                                         {.useLoading = true});
                            })});
}

void OrderDetailController::selfPickFinish()
{
    confirmAndPost(QStringLiteral("确认商品已经被用户自提?"), kSelfTakenPath);
}

void OrderDetailController::cancelOrder()
{
    confirmAndPost(QStringLiteral("确认取消") + CommonUtil::oneLine(m_taskModel.title) + QStringLiteral("?"),
                   kAbnormalCancelPath);
}

void OrderDetailController::cancelThirdAssign()
{
    confirmAndPost(QStringLiteral("确认取消分配给第三方?"), kCancelExternalPath);
}

void OrderDetailController::abnormalFinished()
{
    // No DetailAction stands for this one, so it is called directly and not through runAction.
    confirmAndPost(QStringLiteral("确认该订单已经处理完毕"), kAbnormalFinishPath);
}

void OrderDetailController::dispatchOrder()
{
    // A dispatch page of another order may be in the stack below (a notification opened this
    // detail over it): it keeps its controller, this one gets its own.
    PageRegistry::withdrawController(PageRoutes::kDispatchOrder);
    PageRegistry::to(PageRoutes::kDispatchOrder, {{QStringLiteral("model"), QVariant::fromValue(m_taskModel)}})
        .then(this, [this](const QVariant &value) {
            // A true result is passed on: this page closes with true as well, so its own opener
            // learns of the change. Any other result leaves the page as it is.
            if (isOpen() && isTrue(value))
                closeWith(true);
        });
}

void OrderDetailController::goCorrectLocationMap()
{
    // The optional is dereferenced below, which is undefined without a value.
    if (!m_detail.deliveryLocation)
        return;
    PageRegistry::to(PageRoutes::kCorrectLocation,
                     {{QStringLiteral("location"), QVariant::fromValue(*m_detail.deliveryLocation)},
                      {QStringLiteral("taskModel"), QVariant::fromValue(m_taskModel)}})
        .then(this, [this](const QVariant &value) {
            // The page stays open and reloads, since the corrected order is the one it is showing.
            if (isOpen() && isTrue(value))
                getDetailData();
        });
}

void OrderDetailController::goLocationMap()
{
    if (!m_detail.orderLocation)
        return;
    // Keeps the key in the arguments with an explicit null when a location is absent; an invalid
    // QVariant would reach QML as undefined instead.
    const auto locationOrNull = [](const std::optional<Location> &location) {
        return location ? QVariant::fromValue(*location) : QVariant::fromValue(nullptr);
    };
    PageRegistry::to(PageRoutes::kOrderLocationMap,
                     {{QStringLiteral("location"), QVariant::fromValue(*m_detail.orderLocation)},
                      {QStringLiteral("finishedLocation"), locationOrNull(m_detail.finishedLocation)},
                      {QStringLiteral("finalLocation"), locationOrNull(m_detail.deliveryLocation)}});
}

void OrderDetailController::goDeliveryLog()
{
    PageRegistry::to(PageRoutes::kDeliveryDetail, {{QStringLiteral("model"), QVariant::fromValue(m_taskModel)}});
}

void OrderDetailController::openPhoto(const QStringList &images, const QString &address)
{
    PageRegistry::to(PageRoutes::kSlidePhoto,
                     {{QStringLiteral("images"), images},
                      {QStringLiteral("index"), OrderDetailDisplay::photoIndex(images, address)}});
}

void OrderDetailController::runAction(int action)
{
    // The int comes from QML unchecked. A value outside the enumerators matches no case, and
    // nothing runs.
    switch (DetailAction(action)) {
    case DetailAction::cancelThirdAssign:
        cancelThirdAssign();
        break;
    case DetailAction::correctLocation:
        goCorrectLocationMap();
        break;
    case DetailAction::dispatch:
        dispatchOrder();
        break;
    case DetailAction::cancelOrder:
        cancelOrder();
        break;
    case DetailAction::selfPickFinish:
        selfPickFinish();
        break;
    }
}

void OrderDetailController::toggleCargo()
{
    // Flipped before the signals, as foldText reads it. With three cargo lines the text goes from
    // "还有2种商品" to "收起", which needs cargoChanged besides the fold state's own signal.
    m_cargoFolded = !m_cargoFolded;
    Q_EMIT cargoFoldedChanged();
    Q_EMIT cargoChanged();
}

void OrderDetailController::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    CommonUtil::showToast(QStringLiteral("拷贝成功"));
}

void OrderDetailController::callPerson(const QString &name, const QString &mobile)
{
    if (mobile.isEmpty())
        return;
    UrlUtil::callWithNum(name, mobile);
}

void OrderDetailController::callCustomer()
{
    // An absent number becomes an empty string, which callPerson turns into no call at all.
    callPerson(m_taskModel.receiverName.value_or(QString()), m_taskModel.receiverMobile.value_or(QString()));
}

void OrderDetailController::showContent(const QString &title, const QString &content)
{
    DialogUtil::showDialog({.title = title, .content = content, .showCancel = false});
}

void OrderDetailController::back()
{
    // The empty braces make an invalid QVariant, which isTrue reads as false, so an opener testing
    // the result that way does nothing.
    closeWith({});
}

} // namespace app
