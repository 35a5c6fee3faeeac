#pragma once

#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QMetaType>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace plugins {

/// One code the scanner read: its format's name, whether it is a QR code, and its raw text.
struct Barcode
{
    QString format;
    bool isQr = false;
    QString rawValue;
};

/// The camera barcode scanner of a page: reads codes inside a window of its preview while
/// started, and has a torch. It stops when it is destroyed (released with its owner).
class BarcodeScanner : public QObject
{
    Q_OBJECT
public:
    /// The torch as the scanner reports it; NotReported where there is no torch to switch.
    enum class TorchState { NotReported, On, Off };
    Q_ENUM(TorchState)

    explicit BarcodeScanner(QObject *owner = nullptr);
    ~BarcodeScanner() override;

    /// The platform view type of the preview (the frames, scaled to fill).
    static QString previewViewType();

    /// Starts reading inside `window`, given in the coordinates of a preview of `viewSize`.
    /// Starting again only moves the window.
    void start(const QRectF &window, const QSizeF &viewSize);
    /// Stops reading; no detection arrives afterwards.
    void stop();
    [[nodiscard]] bool isStarted() const { return m_started; }
    void toggleTorch();
    [[nodiscard]] TorchState torchState() const { return m_torch; }

    /// Sends one frame (PNG bytes) through the scanner's decode path, as the camera would. For
    /// tests and the simulated run.
    static void injectFrame(const QByteArray &png);

Q_SIGNALS:
    void detected(const plugins::Barcode &barcode);
    void torchStateChanged();

private:
    void setTorch(const QVariant &state);

    bool m_started = false;
    TorchState m_torch = TorchState::NotReported;
    toolkit::EventSubscription m_events;
};

} // namespace plugins

Q_DECLARE_METATYPE(plugins::Barcode)
