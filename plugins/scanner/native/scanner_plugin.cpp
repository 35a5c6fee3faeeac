/*
 * Connects the app's channels to a single ScanEngine. Method calls go through handle(), which
 * unpacks the argument map and replies at once; detections never come back as replies but travel
 * through the sink that EngineStream installs. Preview views are created on the same engine, so
 * they show the frames that are being decoded.
 */
#include "scanner/native/scanner_plugin.h"

#include "common/native_plugin.h"
#include "scanner/native/scan_engine.h"
#include "scanner/native/scanner_preview_item.h"
#include "scanner/scanner_channel.h"

#include <QLoggingCategory>

// The category is defined in scan_engine.cpp at global scope, so this declaration must stay
// outside the namespaces too.
Q_DECLARE_LOGGING_CATEGORY(ScannerNativeLog)

namespace {

using namespace plugins::scanner;

/// Forwards the events channel's listen and cancel to the engine.
class EngineStream : public toolkit::StreamHandler
{
public:
    explicit EngineStream(ScanEngine *engine)
        : m_engine(engine)
    {
    }
    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        m_engine->setEventSink(sink);
        return std::nullopt;
    }
    void onCancel(const QVariant &) override { m_engine->setEventSink(std::nullopt); }

private:
    // Not owned; the registrar's share, handed over at the end of registration, keeps the engine
    // alive.
    ScanEngine *m_engine;
};

void handle(ScanEngine *engine, const toolkit::MethodCall &call, const toolkit::MethodResultSender &result)
{
    const QVariantMap arguments = call.arguments.toMap();
    if (call.method == QLatin1String(kStart)) {
        const QVariantList window = arguments.value(QStringLiteral("window")).toList();
        QRectF rect;
        // Any other length leaves the rectangle empty, which windowInFrame() answers with the
        // whole frame.
        if (window.size() == 4)
            rect = QRectF(window[0].toDouble(), window[1].toDouble(), window[2].toDouble(), window[3].toDouble());
        engine->start(rect, QSizeF(arguments.value(QStringLiteral("viewWidth")).toDouble(),
                                   arguments.value(QStringLiteral("viewHeight")).toDouble()));
        result.success(engine->torchState());
    } else if (call.method == QLatin1String(kStop)) {
        engine->stop();
        result.success(true);
    } else if (call.method == QLatin1String(kToggleTorch)) {
        engine->toggleTorch();
        result.success(engine->torchState());
    } else if (call.method == QLatin1String(kInjectFrame)) {
        // The bytes are decoded before the engine sees them, so bad data gets an error reply.
        // Success only means that they were an image: a stopped engine still ignores the frame.
        const QImage frame = QImage::fromData(arguments.value(QStringLiteral("png")).toByteArray());
        if (frame.isNull()) {
            qCWarning(ScannerNativeLog) << "an injected frame is not an image; ignored";
            result.error(QStringLiteral("bad_frame"), QStringLiteral("not an image"));
            return;
        }
        engine->injectFrame(frame);
        result.success(true);
    } else {
        result.notImplemented();
    }
}

} // namespace

void ScannerPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    // Shared because the method handler captures one reference and the registrar gets another.
    auto engine = std::make_shared<ScanEngine>();
    ScanEngine *raw = engine.get();
    // If the handler cannot be set, registration ends here, with neither the events channel nor
    // the preview set up.
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(kChannel),
            [engine](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                handle(engine.get(), call, result);
            }))
        return;
    toolkit::EventChannel(QString::fromLatin1(kEventsChannel), registrar->messenger())
        .setStreamHandler(std::make_shared<EngineStream>(raw));
    registrar->registerViewFactory(
        QString::fromLatin1(kPreviewViewType),
        [raw](int, const QVariant &, const QString &) -> QQuickItem * { return new ScannerPreviewItem(raw); });
    // The stream handler and the view factory hold only raw pointers, so the engine has to be kept
    // here for them.
    registrar->keep(engine);
}
