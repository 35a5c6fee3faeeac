/*
 * Drives the scanner over a command channel and listens to its event stream for detections and
 * torch changes. start() subscribes once and sends the window; stop() ends the subscription, and
 * the destructor relies on it. The torch state has three sources, namely the replies to start and
 * toggle and the torch events, and all of them meet in setTorch(), which signals only real
 * changes.
 */
#include "scanner/client/barcode_scanner.h"

#include "scanner/scanner_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

namespace {
toolkit::MethodChannel channel()
{
    return toolkit::MethodChannel(QString::fromLatin1(scanner::kChannel),
                                  toolkit::Binding::ensureInitialized().messenger());
}
} // namespace

BarcodeScanner::BarcodeScanner(QObject *owner)
    : QObject(owner)
{
}

BarcodeScanner::~BarcodeScanner()
{
    // Does nothing if the scanner was never started or is already stopped.
    stop();
}

QString BarcodeScanner::previewViewType()
{
    return QString::fromLatin1(scanner::kPreviewViewType);
}

void BarcodeScanner::start(const QRectF &window, const QSizeF &viewSize)
{
    // Only the first start subscribes, and it does so before sending the command so that early
    // events are not missed. A second subscription would report each code twice.
    if (!m_started) {
        m_started = true;
        m_events = toolkit::EventChannel(QString::fromLatin1(scanner::kEventsChannel),
                                         toolkit::Binding::ensureInitialized().messenger())
                       .listen({}, this, [this](const QVariant &event) {
                           const QVariantMap map = event.toMap();
                           const QString kind = map.value(QStringLiteral("kind")).toString();
                           if (kind == QLatin1String(scanner::kTorch)) {
                               setTorch(map.value(QStringLiteral("state")));
                           } else if (kind == QLatin1String(scanner::kDetected) && m_started) {
                               Q_EMIT detected({map.value(QStringLiteral("format")).toString(),
                                                map.value(QStringLiteral("isQr")).toBool(),
                                                map.value(QStringLiteral("text")).toString()});
                           }
                       });
    }
    // Sent on each start, so a later call moves the window: QRectF(10, 20, 200, 100) travels as
    // [10, 20, 200, 100].
    channel().invokeMethod(
        QString::fromLatin1(scanner::kStart),
        QVariantMap{{QStringLiteral("window"), QVariantList{window.x(), window.y(), window.width(), window.height()}},
                    {QStringLiteral("viewWidth"), viewSize.width()},
                    {QStringLiteral("viewHeight"), viewSize.height()}},
        this, [this](const toolkit::MethodResult &result) {
            if (result.isSuccess())
                setTorch(result.value);
        });
}

void BarcodeScanner::stop()
{
    if (!m_started)
        return;
    // Cleared before cancelling, so the event handler already rejects detections from here on.
    m_started = false;
    m_events.cancel();
    channel().invokeMethod(QString::fromLatin1(scanner::kStop));
}

void BarcodeScanner::toggleTorch()
{
    if (!m_started)
        return;
    channel().invokeMethod(QString::fromLatin1(scanner::kToggleTorch), {}, this,
                           [this](const toolkit::MethodResult &result) {
                               if (result.isSuccess())
                                   setTorch(result.value);
                           });
}

void BarcodeScanner::injectFrame(const QByteArray &png)
{
    // Static and independent of m_started: the frame is sent whether or not a scanner object was
    // started, and the reply is ignored.
    channel().invokeMethod(QString::fromLatin1(scanner::kInjectFrame), QVariantMap{{QStringLiteral("png"), png}});
}

void BarcodeScanner::setTorch(const QVariant &state)
{
    // A null value or unknown text counts as NotReported, so a successful reply without a torch
    // state also ends there.
    const QString text = state.toString();
    const TorchState next = text == QLatin1String(scanner::kTorchOn)    ? TorchState::On
                            : text == QLatin1String(scanner::kTorchOff) ? TorchState::Off
                                                                        : TorchState::NotReported;
    if (next == m_torch)
        return;
    m_torch = next;
    Q_EMIT torchStateChanged();
}

} // namespace plugins
