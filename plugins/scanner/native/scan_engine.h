#pragma once

#include "scanner/native/barcode_decoder.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QVideoSink>

#include <memory>
#include <optional>

namespace plugins::scanner {

/// The scanner of the process: one frame source (camera, a folder of images, or injected
/// frames only), the decoding of the scan window on a worker thread with at most one frame in
/// flight (frames that arrive meanwhile are shown but not decoded), the torch, and the last
/// frame for the previews. Detections and torch changes go to the event sink on the UI thread.
class ScanEngine : public QObject
{
    Q_OBJECT
public:
    enum class Source { None, Images, Camera };

    explicit ScanEngine(QObject *parent = nullptr);
    ~ScanEngine() override;

    /// The engine registered last (null when none lives).
    [[nodiscard]] static ScanEngine *current();

    /// Opens the source (once) and sets the scan window in the coordinates of a `view` that shows
    /// the frames cropped to fill it.
    void start(const QRectF &window, const QSizeF &view);
    /// Closes the source; decodes still under way are dropped.
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }
    /// Sends one frame through the decode path, as the source would (ignored while stopped).
    void injectFrame(const QImage &frame);

    /// Switches the torch where the source has one; otherwise nothing changes.
    void toggleTorch();
    /// kTorchUnknown, kTorchOn or kTorchOff.
    [[nodiscard]] QString torchState() const;

    [[nodiscard]] Source source() const { return m_source; }
    [[nodiscard]] QImage lastFrame() const { return m_lastFrame; }
    /// Frames not decoded because one was in flight (for tests).
    [[nodiscard]] int droppedFrames() const { return m_dropped; }

    void setEventSink(std::optional<toolkit::EventSink> sink) { m_sink = std::move(sink); }

    /// What the settings say the source is: kSourceVariable, else the camera where one exists.
    static Source configuredSource(QString *imageFolder = nullptr);

Q_SIGNALS:
    void frameChanged();
    void detected(const plugins::scanner::Detection &detection);
    void torchStateChanged();

private:
    void openSource();
    void closeSource();
    void onFrame(const QImage &frame);
    void showNextImage();
    void send(const QVariantMap &event);

    Source m_source = Source::None;
    bool m_running = false;
    bool m_busy = false;
    int m_dropped = 0;
    quint64 m_generation = 0;
    QRectF m_window;
    QSizeF m_view;
    QImage m_lastFrame;
    std::optional<toolkit::EventSink> m_sink;
    QThreadPool m_worker;
    // Images source.
    QTimer m_imageTimer;
    QStringList m_imageFiles;
    int m_nextImage = 0;
    // Camera source.
    // Made only when the camera is the source (the media backend starts with them).
    QPointer<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_videoSink;
};

} // namespace plugins::scanner
