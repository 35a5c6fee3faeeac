/*
 * Corrects an order's delivery point by letting the user move the map while a pin follows the
 * camera's target. onInit reads the arguments and sets up two one-shot timers, which start only
 * once onMapCreated has delivered a map. m_location keeps the opening point, while m_selected
 * follows the camera and is what gets sent. Submitting asks for confirmation, posts the point as
 * "latitude,longitude" and closes the page on success.
 */
#include "modules/correct_location/controllers/correct_location_controller.h"

#include "modules/common/map_location_args.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"
#include "widgets/map_view_bridge.h"

#include <charconv>

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::LatLng;
using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;

void CorrectLocationController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    // A missing or unreadable argument falls back to a default LatLng, so the page still opens.
    m_location = latLngArgument(arguments.value(QStringLiteral("location"))).value_or(LatLng());
    m_task = arguments.value(QStringLiteral("taskModel")).value<TaskModel>();
    // Submitting without moving the map therefore sends the opening point.
    m_selected = m_location;
    // Precise: a coarse timer may fire up to 5 % early, and the cover must not lift before the
    // camera's first move has been drawn.
    m_maskTimer.setTimerType(Qt::PreciseTimer);
    m_maskTimer.setSingleShot(true);
    m_maskTimer.setInterval(kMaskDelayMs);
    connect(&m_maskTimer, &QTimer::timeout, this, [this] {
        m_showMask = false;
        Q_EMIT showMaskChanged();
    });
    m_pinTimer.setTimerType(Qt::PreciseTimer);
    m_pinTimer.setSingleShot(true);
    m_pinTimer.setInterval(kPinResetDelayMs);
    connect(&m_pinTimer, &QTimer::timeout, this, &CorrectLocationController::addMarker);
}

void CorrectLocationController::onClose()
{
    // Stopped so that neither the cover nor the pin changes after the page has closed.
    m_maskTimer.stop();
    m_pinTimer.stop();
}

void CorrectLocationController::onMapCreated(plugins::map_view::MapViewController *map)
{
    // A map that arrives after the close is ignored; otherwise it would restart the timers onClose
    // has stopped.
    if (isClosed() || !map)
        return;
    // Stored first because updateCamera() does nothing without a map.
    m_map = map;
    m_map->setRenderFps(kRenderFps);
    showMapMaskView();
    updateCamera();
    m_pinTimer.start();
}

void CorrectLocationController::showMapMaskView()
{
    m_maskTimer.start();
}

void CorrectLocationController::updateCamera()
{
    if (!m_map)
        return;
    CameraPosition position;
    position.target = m_location;
    position.zoom = kInitialZoom;
    position.bearing = 0;
    position.tilt = 0;
    m_map->moveCamera(position, true);
    // Recorded here so that the end of this first move, reported at the same zoom, is not taken
    // for a zoom change by onCameraMovedEnd.
    m_lastZoom = kInitialZoom;
}

void CorrectLocationController::addMarker()
{
    m_markers.clear();
    setPinAt(m_location);
}

void CorrectLocationController::setPinAt(const LatLng &point)
{
    MapMarker pin;
    pin.id = kPinId;
    pin.position = point;
    pin.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/marker.png"));
    pin.anchor = QPointF(0.5, 1.0);
    pin.draggable = true; // dragging the pin itself changes nothing: the camera moves the point
    // The whole list is replaced by this one marker, so following the camera never piles up pins.
    m_markers = {pin};
    Q_EMIT markersChanged();
}

void CorrectLocationController::onCameraMoved(const CameraPosition &position)
{
    if (isClosed())
        return;
    setPinAt(position.target);
    m_selected = position.target;
}

void CorrectLocationController::onCameraMovedEnd(const CameraPosition &position)
{
    if (isClosed())
        return;
    // With a last zoom of 16 and an end at 15, the camera is moved once and 15 is stored; when
    // that move ends at 15 the values match and no further move follows. Without the stored zoom
    // each end would trigger another move.
    if (!m_lastZoom || *m_lastZoom != position.zoom) {
        // A zoom change ends with one plain move onto the last point the pin followed.
        if (m_map) {
            CameraPosition settle = position;
            // Reads m_selected before the end of this method overwrites it with the reported
            // target.
            settle.target = m_selected;
            m_map->moveCamera(settle, false);
        }
        m_lastZoom = position.zoom;
    }
    setPinAt(position.target);
    m_selected = position.target;
}

void CorrectLocationController::submitLocation()
{
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("确认要更新收货定位?");
    // The lambda carries no point: sendLocation() reads m_selected when the user confirms, not
    // when the dialog opens.
    options.onConfirm = pagekit::guarded(this, [this] { sendLocation(); });
    DialogUtil::showDialog(std::move(options));
}

void CorrectLocationController::sendLocation()
{
    QVariantMap body{{QStringLiteral("locationData"), locationData(m_selected)}};
    // A task without an id is sent without "orderId" instead of with a false one.
    if (m_task.id)
        body.insert(QStringLiteral("orderId"), *m_task.id);
    HttpUtil::create()->post(kUpdateLocationPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 // After a failed reply the page stays open with the chosen point,
                                 // so the user can submit again.
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 CommonUtil::showToast(QStringLiteral("操作完成"));
                                 closeOwnRoute(true);
                             },
                             {.useLoading = true});
}

void CorrectLocationController::back()
{
    pagekit::Navigator::instance().back();
}

CameraPosition CorrectLocationController::cameraPositionOf(const QVariant &position)
{
    return MapViewBridge::cameraFromQml(position);
}

QString CorrectLocationController::shortestDecimal(double value)
{
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, and ignores the locale, so the decimal mark is always a point.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return QString::number(value);
    // to_chars adds no terminating zero, so the length has to come from `end`.
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    // Whole numbers keep one decimal, as the server has always received them.
    const bool plain = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))
                       && !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"));
    // 31 becomes "31.0", while 121.5 and exponent forms such as "1e-05" stay as they are.
    if (plain)
        text += QStringLiteral(".0");
    return text;
}

QString CorrectLocationController::locationData(const LatLng &point)
{
    // Latitude comes first: 31 and 121.5 give "31.0,121.5".
    return shortestDecimal(point.latitude()) + QLatin1Char(',') + shortestDecimal(point.longitude());
}

} // namespace app
