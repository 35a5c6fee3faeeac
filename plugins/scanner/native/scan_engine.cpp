/*
 * Runs the scanner from frame source to detection. Camera frames, folder images and injected
 * frames all meet in onFrame(), which publishes the frame for previews, then hands it to the
 * worker unless a decode is already pending. The result is queued back to the engine's thread,
 * where it goes out both to the event sink and as a Qt signal. m_running gates the input, m_busy
 * limits the decoding, and m_generation tells results of the current run from those of a stopped
 * one.
 */
#include "scanner/native/scan_engine.h"

#include "scanner/scanner_channel.h"

#include <QCameraDevice>
#include <QDir>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QVideoFrame>

Q_LOGGING_CATEGORY(ScannerNativeLog, "plugins.scanner")

namespace plugins::scanner {

namespace {
// Clears itself when the engine it points to is destroyed, so current() then returns null.
QPointer<ScanEngine> g_current;
} // namespace

ScanEngine::ScanEngine(QObject *parent)
    : QObject(parent)
{
    g_current = this;
    // One thread keeps decodes in sequence, even when a restart queues a new one behind a decode
    // left over from before stop().
    m_worker.setMaxThreadCount(1);
    m_imageTimer.setInterval(kImageIntervalMs);
    connect(&m_imageTimer, &QTimer::timeout, this, &ScanEngine::showNextImage);
}

ScanEngine::~ScanEngine()
{
    stop();
    // The worker task still uses the engine to post its result, so the destructor waits for it
    // before the members go away.
    m_worker.waitForDone();
}

ScanEngine *ScanEngine::current()
{
    return g_current;
}

ScanEngine::Source ScanEngine::configuredSource(QString *imageFolder)
{
    const QString setting = qEnvironmentVariable(kSourceVariable).trimmed();
    if (setting == QLatin1String("none"))
        return Source::None;
    if (setting.startsWith(QLatin1String("images:"))) {
        // Drops the seven characters of the prefix: "images:/tmp/codes" gives "/tmp/codes".
        if (imageFolder)
            *imageFolder = setting.mid(7);
        return Source::Images;
    }
    if (!setting.isEmpty() && setting != QLatin1String("camera"))
        qCWarning(ScannerNativeLog) << "unknown scanner source" << setting << "- using the camera";
    if (QMediaDevices::videoInputs().isEmpty()) {
        qCInfo(ScannerNativeLog) << "no video input: the scanner reads injected frames only";
        return Source::None;
    }
    return Source::Camera;
}

void ScanEngine::start(const QRectF &window, const QSizeF &view)
{
    // Stored before the running check, so a second start() moves the window for the next decoded
    // frame without reopening the source.
    m_window = window;
    m_view = view;
    if (m_running)
        return;
    m_running = true;
    openSource();
}

void ScanEngine::stop()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation; // decodes under way report nothing
    // A result from the old generation returns before it clears this flag, so without the reset
    // here a restarted engine would never decode again.
    m_busy = false;
    closeSource();
}

void ScanEngine::openSource()
{
    QString folder;
    m_source = configuredSource(&folder);
    if (m_source == Source::Images) {
        const QDir dir(folder);
        m_imageFiles.clear();
        for (const QString &name : dir.entryList(
                 {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp")},
                 QDir::Files, QDir::Name))
            m_imageFiles.append(dir.filePath(name));
        if (m_imageFiles.isEmpty())
            qCWarning(ScannerNativeLog) << "no images to show in" << folder;
        m_nextImage = 0;
        // Shows the first image at once instead of after the first timer interval.
        showNextImage();
        m_imageTimer.start();
    } else if (m_source == Source::Camera) {
        // The first back-facing camera wins; the default input is used when none reports that
        // position.
        QCameraDevice device = QMediaDevices::defaultVideoInput();
        for (const QCameraDevice &input : QMediaDevices::videoInputs()) {
            if (input.position() == QCameraDevice::BackFace) {
                device = input;
                break;
            }
        }
        m_camera = new QCamera(device, this);
        connect(m_camera, &QCamera::torchModeChanged, this, [this] {
            send({{QStringLiteral("kind"), QString::fromLatin1(kTorch)}, {QStringLiteral("state"), torchState()}});
            Q_EMIT torchStateChanged();
        });
        connect(m_camera, &QCamera::errorOccurred, this,
                [](QCamera::Error, const QString &text) { qCWarning(ScannerNativeLog) << "camera error:" << text; });
        // The session and its sink are built once and reused by later starts; only the camera is
        // replaced.
        if (!m_session) {
            m_session = std::make_unique<QMediaCaptureSession>();
            m_videoSink = std::make_unique<QVideoSink>();
            connect(m_videoSink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
                // The sink outlives each camera, so a frame delivered after stop() has to be
                // turned away here.
                if (m_running && m_source == Source::Camera)
                    onFrame(frame.toImage());
            });
            m_session->setVideoSink(m_videoSink.get());
        }
        m_session->setCamera(m_camera);
        m_camera->start();
    }
    Q_EMIT torchStateChanged();
}

void ScanEngine::closeSource()
{
    m_imageTimer.stop();
    if (m_camera) {
        m_camera->stop();
        // The session must let go of the camera before it is deleted. The QPointer then becomes
        // null, so listeners to the signal below read the torch as unknown.
        m_session->setCamera(nullptr);
        delete m_camera;
    }
    m_source = Source::None;
    Q_EMIT torchStateChanged();
}

void ScanEngine::showNextImage()
{
    if (m_imageFiles.isEmpty())
        return;
    const QString path = m_imageFiles.at(m_nextImage % m_imageFiles.size());
    // Advances before loading, so an unreadable file is passed over on the next tick rather than
    // tried again. Three files give 0, 1, 2, 0.
    m_nextImage = (m_nextImage + 1) % m_imageFiles.size();
    const QImage image(path);
    if (image.isNull()) {
        qCWarning(ScannerNativeLog) << "not an image:" << QDir(path).dirName();
        return;
    }
    onFrame(image);
}

void ScanEngine::injectFrame(const QImage &frame)
{
    if (!m_running)
        return;
    onFrame(frame);
}

void ScanEngine::onFrame(const QImage &frame)
{
    if (frame.isNull())
        return;
    // Kept and announced before the busy check, so previews stay current while a decode is
    // running.
    m_lastFrame = frame;
    Q_EMIT frameChanged();
    if (m_busy) {
        ++m_dropped;
        return;
    }
    m_busy = true;
    const QRect area = BarcodeDecoder::windowInFrame(m_window, m_view, frame.size());
    // Remembers which run the frame belongs to. If stop() raises the counter from 4 to 5 during
    // the decode, the result carrying 4 is discarded.
    const quint64 generation = m_generation;
    QPointer<ScanEngine> self(this);
    m_worker.start([self, frame, area, generation] {
        const QList<Detection> found = BarcodeDecoder::decode(frame, area);
        if (!self)
            return;
        // Queued to the engine's thread, so the flag, the counter and the sink are not touched
        // from the worker.
        QMetaObject::invokeMethod(
            self.data(),
            [self, found, generation] {
                // A stale result must leave m_busy alone, since the flag may by now belong to a
                // decode of the next run.
                if (!self || generation != self->m_generation)
                    return;
                self->m_busy = false;
                for (const Detection &detection : found) {
                    self->send({{QStringLiteral("kind"), QString::fromLatin1(kDetected)},
                                {QStringLiteral("format"), detection.format},
                                {QStringLiteral("isQr"), detection.isQr},
                                {QStringLiteral("text"), detection.text}});
                    Q_EMIT self->detected(detection);
                }
            },
            Qt::QueuedConnection);
    });
}

void ScanEngine::toggleTorch()
{
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn))
        return;
    m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
}

QString ScanEngine::torchState() const
{
    // A camera that has not become active yet also counts as unknown, so the reply to a start can
    // be unknown even where a torch exists.
    if (!m_camera || !m_camera->isActive() || !m_camera->isTorchModeSupported(QCamera::TorchOn))
        return QString::fromLatin1(kTorchUnknown);
    return QString::fromLatin1(m_camera->torchMode() == QCamera::TorchOn ? kTorchOn : kTorchOff);
}

void ScanEngine::send(const QVariantMap &event)
{
    // Events are dropped, not stored, while nobody listens.
    if (m_sink && m_sink->isActive())
        m_sink->success(event);
}

} // namespace plugins::scanner
