#pragma once

#include "map_view/client/map_types.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace app {

/// What the staff map pages (rider, butler and station vehicle detail) share: the numbered
/// marker bitmaps and the distance labels they draw at the device pixel ratio, the distance
/// text, where the camera goes, the map mask and the generation of a load.
namespace staffmap {

/// Where a numbered bitmap puts its number.
enum class NumberPlacement {
    /// The rider map: at (7, 2) points for 1-9, at 4 device pixels (and 2 points down) from 10.
    Rider,
    /// The butler map: left edge 0.25 × (size − fontSize when a unit follows) points below 10,
    /// 0.2 device pixels from 10; top edge 0.1 × size points.
    Butler,
};

/// Options of numberedBitmap.
struct NumberStyle
{
    NumberPlacement placement = NumberPlacement::Rider;
    double fontSize = 14;
    /// Written after the number ("单" on pick-up markers).
    std::optional<QString> unit;
};

/// The top-left corner of the number, in device pixels.
[[nodiscard]] QPointF numberOrigin(int number, int size, qreal r, const NumberStyle &style);

/// A ⌊size·r⌋ square bitmap: `background` at its top left, the number (and unit) in white,
/// weight 600, left-aligned in a line size points wide. PNG bytes.
[[nodiscard]] QByteArray numberedBitmap(const QImage &background, int number, int size, qreal r,
                                        const NumberStyle &style = {});

/// The distance text of a leg: 0 gives "", below 1000 the metres with one decimal and "m"
/// (999 → "999.0m"), from 1000 the kilometres with one decimal and "km" (1000 → "1.0km").
[[nodiscard]] QString distanceText(qint64 metres);

/// A transparent 125 × 22 label with `text` in deep orange (#FF5722), weight 600, size 14,
/// centred in a line 125 wide drawn at (6, 2). PNG bytes.
[[nodiscard]] QByteArray distanceLabel(const QString &text, qreal r);

/// The camera target that keeps a person above the bottom sheet: the latitude lowered by
/// r × 0.01 / 3 degrees, the longitude as it is.
[[nodiscard]] plugins::map_view::LatLng cameraTarget(double latitude, double longitude, qreal r);
/// Zoom of the staff maps' camera.
inline constexpr double kCameraZoom = 15;

/// Where a leg's distance label goes: the mean of the latitudes and the mean of the longitudes
/// (of points already in range, so the means are too).
[[nodiscard]] plugins::map_view::LatLng midpoint(const plugins::map_view::LatLng &a,
                                                 const plugins::map_view::LatLng &b);

/// The white cover over a map: set from the start, lifted 500 ms after the map view reports
/// its creation. The timer belongs to the mask, so nothing runs once its page has gone.
class MapMask : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay{500};

    explicit MapMask(QObject *parent = nullptr);

    [[nodiscard]] bool masked() const { return m_masked; }
    /// Lifts the mask after the delay (again from now when already waiting).
    void liftLater();
    /// Stops a pending lift (the page closed).
    void stop() { m_timer.stop(); }

Q_SIGNALS:
    void maskedChanged();

private:
    QTimer m_timer;
    bool m_masked = true;
};

/// Numbers the loads of a page, so results of an earlier load that arrive after a newer one
/// began (marker images, replies) are recognised and dropped.
class LoadGeneration
{
public:
    /// Starts a new load and returns its number.
    int next() { return ++m_current; }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] bool isCurrent(int generation) const { return generation == m_current; }
    /// No load is current any more (the page closed).
    void invalidate() { ++m_current; }

private:
    int m_current = 0;
};

/// Runs a drawing task and hands its bytes to a continuation later on the event loop. The
/// default draws on the GUI thread at the next turn of the loop; tests install their own to hold
/// results back or reorder them.
using ImageTaskRunner = std::function<void(std::function<QByteArray()> draw, std::function<void(QByteArray)> done)>;
[[nodiscard]] ImageTaskRunner defaultImageTaskRunner();

} // namespace staffmap

} // namespace app
