#pragma once

#include "data/models/order_models.h"
#include "modules/order_detail/controllers/order_detail_display.h"
#include "pagekit/controller.h"
#include "pagekit/route.h"

#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the order detail: the order as its opener passed it ("taskModel"), its full
/// detail (passed as "orderDetail", or "detailModel" by the staff maps, else fetched), the flags
/// of the board's tab, and the actions of the page.
///
/// Several detail pages may be open one above the other, each on its own controller; a reply or
/// a dialog's answer that arrives after this page's route has gone touches nothing.
class OrderDetailController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QVariant taskModel READ taskModelQml NOTIFY orderChanged)
    Q_PROPERTY(QVariant detail READ detailQml NOTIFY orderChanged)
    Q_PROPERTY(bool cargoFolded READ cargoFolded NOTIFY cargoFoldedChanged)
    Q_PROPERTY(bool showRepair READ showRepair NOTIFY flagsChanged)
    Q_PROPERTY(bool abnormal READ abnormal NOTIFY flagsChanged)
    Q_PROPERTY(bool cancelThird READ cancelThird NOTIFY flagsChanged)
    // --- what the screen shows (redrawn whole when the order changes) ---------------------------
    Q_PROPERTY(bool isPackage READ isPackage NOTIFY orderChanged)
    Q_PROPERTY(QStringList packageTags READ packageTags NOTIFY orderChanged)
    Q_PROPERTY(QVariantList cargoLines READ cargoLines NOTIFY orderChanged)
    Q_PROPERTY(QString foldText READ foldText NOTIFY cargoChanged)
    Q_PROPERTY(bool hasOrderLocation READ hasOrderLocation NOTIFY orderChanged)
    Q_PROPERTY(QString customerName READ customerName NOTIFY orderChanged)
    Q_PROPERTY(QVariantList commonRows READ commonRows NOTIFY orderChanged)
    Q_PROPERTY(QVariantList abnormalReports READ abnormalReports NOTIFY orderChanged)
    Q_PROPERTY(QVariantMap deliveryHeader READ deliveryHeader NOTIFY orderChanged)
    Q_PROPERTY(QVariantList deliveryRows READ deliveryRows NOTIFY orderChanged)
    Q_PROPERTY(QStringList signedImages READ signedImages NOTIFY orderChanged)
    /// The action buttons: [{action (a DetailAction as int), label}].
    Q_PROPERTY(QVariantList actions READ actionsQml NOTIFY actionsChanged)
public:
    static inline const QString kDetailPath = QStringLiteral("/order/detail");
    static inline const QString kSelfTakenPath = QStringLiteral("/order/self_taken");
    static inline const QString kAbnormalCancelPath = QStringLiteral("/order/abnormal_cancel");
    static inline const QString kCancelExternalPath = QStringLiteral("/order/cancel_external");
    static inline const QString kAbnormalFinishPath = QStringLiteral("/order/abnormal_finish");

    explicit OrderDetailController(QObject *parent = nullptr);

    [[nodiscard]] const TaskModel &taskModel() const { return m_taskModel; }
    [[nodiscard]] const OrderDetail &detail() const { return m_detail; }
    [[nodiscard]] QVariant taskModelQml() const { return QVariant::fromValue(m_taskModel); }
    [[nodiscard]] QVariant detailQml() const { return QVariant::fromValue(m_detail); }
    [[nodiscard]] bool cargoFolded() const { return m_cargoFolded; }
    [[nodiscard]] bool showRepair() const { return m_showRepair; }
    [[nodiscard]] bool abnormal() const { return m_abnormal; }
    [[nodiscard]] bool cancelThird() const { return m_cancelThird; }

    [[nodiscard]] bool isPackage() const { return OrderDetailDisplay::isPackage(m_taskModel); }
    [[nodiscard]] QStringList packageTags() const { return OrderDetailDisplay::packageTags(m_taskModel); }
    [[nodiscard]] QVariantList cargoLines() const;
    [[nodiscard]] QString foldText() const { return OrderDetailDisplay::foldText(m_detail, m_cargoFolded); }
    [[nodiscard]] bool hasOrderLocation() const { return m_detail.orderLocation.has_value(); }
    [[nodiscard]] QString customerName() const { return m_taskModel.receiverName.value_or(QString()); }
    [[nodiscard]] QVariantList commonRows() const;
    [[nodiscard]] QVariantList abnormalReports() const { return OrderDetailDisplay::abnormalReports(m_detail); }
    [[nodiscard]] QVariantMap deliveryHeader() const;
    [[nodiscard]] QVariantList deliveryRows() const;
    [[nodiscard]] QStringList signedImages() const { return m_detail.signedImageList.value_or(QStringList{}); }
    [[nodiscard]] QList<DetailAction> actions() const;
    [[nodiscard]] QVariantList actionsQml() const;

    /// Loads the order's detail under the overlay; a reply with status 0 replaces both models.
    Q_INVOKABLE void getDetailData();
    /// Confirmed actions: each asks first, then posts "orderId"; status 0 shows "操作完成" and
    /// closes the page with true.
    Q_INVOKABLE void selfPickFinish();
    Q_INVOKABLE void cancelOrder();
    Q_INVOKABLE void cancelThirdAssign();
    Q_INVOKABLE void abnormalFinished();
    /// The dispatch page with a fresh controller; true closes this page with true.
    Q_INVOKABLE void dispatchOrder();
    /// The receiver-location correction (nothing without a delivery location); true reloads.
    Q_INVOKABLE void goCorrectLocationMap();
    /// The order location map (nothing without an order location); not awaited.
    Q_INVOKABLE void goLocationMap();
    /// The delivery log of the order; not awaited.
    Q_INVOKABLE void goDeliveryLog();
    /// The photo viewer on `images` at the first place of `address`.
    Q_INVOKABLE void openPhoto(const QStringList &images, const QString &address);
    /// Runs the action button `action` (a DetailAction).
    Q_INVOKABLE void runAction(int action);
    Q_INVOKABLE void toggleCargo();
    /// The value to the clipboard, then "拷贝成功".
    Q_INVOKABLE void copyText(const QString &text);
    /// Asks "打给" + name, then calls; nothing without a number.
    Q_INVOKABLE void callPerson(const QString &name, const QString &mobile);
    /// The receiver, as callPerson.
    Q_INVOKABLE void callCustomer();
    /// A long block content in a dialog with "确认" only.
    Q_INVOKABLE void showContent(const QString &title, const QString &content);
    /// Back without a result.
    Q_INVOKABLE void back();

    /// Whether this page's route is still open.
    [[nodiscard]] bool isOpen() const;
    /// What the page's replies and dialog callbacks are bound to: its route, which stays live while
    /// the page is in the stack (also under a newer detail, which has a controller of its own);
    /// the controller itself when it belongs to no route.
    [[nodiscard]] QObject *pageContext();

Q_SIGNALS:
    void orderChanged();
    void cargoFoldedChanged();
    void cargoChanged();
    void flagsChanged();
    void actionsChanged();

protected:
    void onInit() override;

private:
    /// The confirm dialog "提示" with `content`; on "确认" posts `path` with the order's id.
    void confirmAndPost(const QString &content, const QString &path);
    void closeWith(const QVariant &value);
    [[nodiscard]] QVariant orderIdValue() const;

    QPointer<pagekit::Route> m_route;
    TaskModel m_taskModel;
    OrderDetail m_detail;
    bool m_cargoFolded = true;
    bool m_showRepair = false;
    bool m_abnormal = false;
    bool m_cancelThird = false;
};

} // namespace app
