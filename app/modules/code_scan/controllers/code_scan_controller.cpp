/*
 * Turns detected barcodes into take-order or package-order requests and shows the result in a
 * dialog. A detection passes the repeat check and the ready flag in onDetect(), goes to
 * commitOrder(), and the flag stays down until the request has failed or a dialog button is
 * pressed, so one code is handled at a time. The scan mode picks the request and the dialog. The
 * scanner and the scan-line animation are set up in onInit() and stopped in onClose().
 */
#include "modules/code_scan/controllers/code_scan_controller.h"

#include "modules/common/scan_order_paths.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <chrono>

namespace app {

namespace {
// A steady clock does not jump when the system time is changed, which the repeat window in
// onDetect() depends on.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

CodeScanController::CodeScanController(QObject *parent)
    : Controller(parent)
    , m_clock(&monotonicMs)
{
    m_lastScanTime = m_clock();
}

CodeScanController::~CodeScanController() = default;

void CodeScanController::onInit()
{
    // Created here and not in the constructor, which is why methods the view may call earlier
    // check the pointer.
    m_scanner = new plugins::BarcodeScanner(this);
    connect(m_scanner, &plugins::BarcodeScanner::detected, this, &CodeScanController::onDetect);
    connect(m_scanner, &plugins::BarcodeScanner::torchStateChanged, this, &CodeScanController::torchStateChanged);

    // The scan line sweeps down in one second, then back up, without pause.
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(kSweepMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scanLinePosition = value.toReal();
        Q_EMIT scanLinePositionChanged();
    });
    // Each finished sweep is started again in the other direction; a backward start begins at the
    // end value, so the line turns where it stopped. The closed check keeps a late finish from
    // restarting it.
    connect(&m_animation, &QAbstractAnimation::finished, this, [this] {
        if (isClosed())
            return;
        m_animation.setDirection(m_animation.direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                        : QAbstractAnimation::Forward);
        m_animation.start();
    });
    fetchShopConfig();
}

// The sweep begins only now, with the range, duration and turning already set in onInit().
void CodeScanController::onReady()
{
    m_animation.setDirection(QAbstractAnimation::Forward);
    m_animation.start();
}

void CodeScanController::onClose()
{
    m_animation.stop();
    if (m_scanner) {
        m_scanner->stop();
        // Deferred deletion lets a scanner signal that is still being handled return before the
        // object goes.
        m_scanner->deleteLater();
    }
}

// Mode 0 makes commitOrder() take an order, any other value makes it package one.
void CodeScanController::setScanMode(int mode)
{
    if (mode == m_scanMode)
        return;
    m_scanMode = mode;
    Q_EMIT scanModeChanged();
}

int CodeScanController::torchState() const
{
    if (!m_scanner)
        return 0;
    // 1 is on and 2 is off; 0 covers a scanner not yet created as well as any other state it
    // reports.
    switch (m_scanner->torchState()) {
    case plugins::BarcodeScanner::TorchState::On:
        return 1;
    case plugins::BarcodeScanner::TorchState::Off:
        return 2;
    default:
        return 0;
    }
}

// While the flag is false, onDetect() drops every code.
void CodeScanController::setScanReady(bool ready)
{
    if (ready == m_scanReady)
        return;
    m_scanReady = ready;
    Q_EMIT scanReadyChanged();
}

// Starts the scanner with the window and the size of the view around it; a call before onInit() or
// after closing has no effect.
void CodeScanController::setScanWindow(qreal x, qreal y, qreal width, qreal height, qreal viewWidth, qreal viewHeight)
{
    if (m_scanner && !isClosed())
        m_scanner->start(QRectF(x, y, width, height), QSizeF(viewWidth, viewHeight));
}

void CodeScanController::fetchShopConfig()
{
    QVariantMap query;
    // Without a user service or a shop id the request is still sent, just without "innerShopId".
    if (const auto users = pagekit::Container::instance().find<UserService>()) {
        if (const auto shopId = users->currentUser().shopId)
            query.insert(QStringLiteral("innerShopId"), *shopId);
    }
    HttpUtil::create()->get(
        kShopInfoPath, query, this,
        [this](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            // Only the boolean true counts: "true" as text or 1 leave the mode off.
            const QJsonValue flag = reply->value(QStringLiteral("isPackagedEnable"));
            const bool enabled = flag.isBool() && flag.toBool();
            if (enabled != m_packagedEnabled) {
                m_packagedEnabled = enabled;
                Q_EMIT packagedEnabledChanged();
            }
        },
        true);
}

void CodeScanController::onDetect(const plugins::Barcode &barcode)
{
    if (isClosed())
        return;
    const qint64 now = m_clock();
    // The same code is dropped up to and including kRepeatWindowMs after it was last handled; a
    // different code passes at once. Dropped detections do not renew the time, so a code held in
    // view counts again when the window has run out.
    if (m_lastBarcode && m_lastBarcode->rawValue == barcode.rawValue && now - m_lastScanTime <= kRepeatWindowMs)
        return;
    if (!m_scanReady)
        return;
    setScanReady(false);
    // Recorded only past the ready check, so a code seen while another is being handled does not
    // count as scanned and can be read right afterwards.
    m_lastScanTime = now;
    m_lastBarcode = barcode;
    // A QR code has been recorded as the last barcode too, so holding it in view does not repeat
    // the toast with every detection.
    if (barcode.isQr) {
        CommonUtil::showToast(QStringLiteral("请扫描条形码"));
        setScanReady(true);
        return;
    }
    commitOrder(barcode);
}

void CodeScanController::commitOrder(const plugins::Barcode &barcode)
{
    // Fixed when the request is sent and captured by the reply handler, so the dialog matches the
    // request even if the mode is switched in between.
    const bool pickUp = m_scanMode == 0;
    QVariantMap body{{QStringLiteral("serial"), barcode.rawValue}};
    if (pickUp)
        body.insert(QStringLiteral("isScan"), true);
    HttpUtil::create()->post(pickUp ? ScanOrderPaths::kTakeOrderPath : ScanOrderPaths::kPackageOrderPath, body, this,
                             [this, pickUp](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply)) {
                                     // No dialog follows a failure, so scanning resumes here; the
                                     // same code still has to wait out the repeat window.
                                     setScanReady(true);
                                     return;
                                 }
                                 // The ready flag is still down while the dialog is open, and each
                                 // button's handler raises it again.
                                 DialogOptions options;
                                 if (pickUp) {
                                     options.title = QStringLiteral("提示");
                                     options.content = QStringLiteral("取货成功");
                                     options.cancelBtnTitle = QStringLiteral("继续扫码");
                                     options.confirmBtnTitle = QStringLiteral("返回");
                                     options.onCancel = pagekit::guarded(this, [this] {
                                         setScanReady(true);
                                         pagekit::Navigator::instance().back();
                                     });
                                     options.onConfirm = pagekit::guarded(this, [this] {
                                         setScanReady(true);
                                         backToHome();
                                     });
                                 } else {
                                     options.title = QStringLiteral("扫码成功");
                                     // A reply without a text "title" leaves the content empty.
                                     options.content = reply->value(QStringLiteral("title")).toString();
                                     options.showCancel = false;
                                     options.confirmBtnTitle = QStringLiteral("确认并继续");
                                     options.onConfirm = pagekit::guarded(this, [this] { setScanReady(true); });
                                 }
                                 DialogUtil::showDialog(std::move(options));
                             },
                             {.useLoading = true});
}

void CodeScanController::backToHome()
{
    // The old routes, and the home's controllers registered with them, go before the new home
    // is built, so the new statistics tab registers the one live statistics controller.
    PageRegistry::offAll(PageRoutes::kMainTab);
}

// Only asks for the switch; the view learns the new state from the torchStateChanged signal
// forwarded in onInit().
void CodeScanController::toggleLight()
{
    if (m_scanner)
        m_scanner->toggleTorch();
}

void CodeScanController::moreAction()
{
    // The sheet has a single entry, so the chosen index is ignored. The mode is read when the
    // entry is tapped, not when the sheet opens.
    DialogUtil::showCommonSheet(
        {QStringLiteral("识别不到,手动输入")}, pagekit::guarded(this, [this](int) {
            PageRegistry::to(PageRoutes::kCodeTake, {{QStringLiteral("modeIndex"), m_scanMode}});
        }));
}

void CodeScanController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
