#pragma once

#include "pagekit/controller.h"
#include "scanner/client/barcode_scanner.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace app {

/// The scan page: reads the barcode of an order's receipt with the camera and picks the order up
/// (mode 0) or hands a packaged order on for dispatch (mode 1, where the shop allows it). One
/// code is handled at a time; the same code is not handled again within kRepeatWindowMs.
class CodeScanController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// 0 "扫码取货", 1 "扫码派单".
    Q_PROPERTY(int scanMode READ scanMode WRITE setScanMode NOTIFY scanModeChanged)
    /// True once the shop's settings allow "扫码派单".
    Q_PROPERTY(bool packagedEnabled READ packagedEnabled NOTIFY packagedEnabledChanged)
    /// False from the moment a code is accepted until its handling ends.
    Q_PROPERTY(bool scanReady READ scanReady NOTIFY scanReadyChanged)
    /// The torch: 0 not reported, 1 on, 2 off.
    Q_PROPERTY(int torchState READ torchState NOTIFY torchStateChanged)
    /// Where the scan line stands in the scan area, 0 (top) to 1 (bottom).
    Q_PROPERTY(qreal scanLinePosition READ scanLinePosition NOTIFY scanLinePositionChanged)
public:
    static inline const QString kShopInfoPath = QStringLiteral("/shop/get_info");
    /// The same code read again within this time after its acceptance is ignored.
    static constexpr qint64 kRepeatWindowMs = 2000;
    /// One sweep of the scan line across the scan area.
    static constexpr int kSweepMs = 1000;
    /// The scan window's side, in points, centred on the screen.
    static constexpr int kScanWindowSize = 300;

    /// Milliseconds of a monotonic clock (never set back); tests inject their own.
    using Clock = std::function<qint64()>;

    explicit CodeScanController(QObject *parent = nullptr);
    ~CodeScanController() override;

    [[nodiscard]] int scanMode() const { return m_scanMode; }
    void setScanMode(int mode);
    [[nodiscard]] bool packagedEnabled() const { return m_packagedEnabled; }
    [[nodiscard]] bool scanReady() const { return m_scanReady; }
    [[nodiscard]] int torchState() const;
    [[nodiscard]] qreal scanLinePosition() const { return m_scanLinePosition; }
    [[nodiscard]] std::optional<plugins::Barcode> lastBarcode() const { return m_lastBarcode; }
    [[nodiscard]] qint64 lastScanTime() const { return m_lastScanTime; }
    [[nodiscard]] plugins::BarcodeScanner *scannerController() const { return m_scanner; }
    [[nodiscard]] bool isScanLineRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

    /// GET the shop's settings; "扫码派单" is offered only when "isPackagedEnable" is true.
    void fetchShopConfig();
    /// One detection of the scanner.
    void onDetect(const plugins::Barcode &barcode);
    /// Sends an accepted code as the mode says.
    void commitOrder(const plugins::Barcode &barcode);
    Q_INVOKABLE void toggleLight();
    /// The sheet leading to manual entry.
    Q_INVOKABLE void moreAction();
    Q_INVOKABLE void back();
    /// The view tells where the scan window lies in its preview (x, y, width, height) and the
    /// preview's size; the scanner reads only there.
    Q_INVOKABLE void setScanWindow(qreal x, qreal y, qreal width, qreal height, qreal viewWidth, qreal viewHeight);

    /// Tests: the clock the repeat window is measured with.
    void setClock(Clock clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void scanModeChanged();
    void packagedEnabledChanged();
    void scanReadyChanged();
    void torchStateChanged();
    void scanLinePositionChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void setScanReady(bool ready);
    void backToHome();

    Clock m_clock;
    int m_scanMode = 0;
    bool m_packagedEnabled = false;
    bool m_scanReady = true;
    std::optional<plugins::Barcode> m_lastBarcode;
    qint64 m_lastScanTime = 0;
    QPointer<plugins::BarcodeScanner> m_scanner;
    QVariantAnimation m_animation;
    qreal m_scanLinePosition = 0;
};

} // namespace app
