#pragma once

// What the two halves of the map view share: the view type, the method names on each view's own
// channel and the keys of their arguments.
//
// App → view: kOptions {minZoom, maxZoom, rotateGestures, tiltGestures, myLocationEnabled,
// myLocationIcon}, kMarkers and kPolylines {add: [entry], change: [entry], remove: [id]},
// kMoveCamera {target: {lat, lng}, zoom, bearing, tilt, animated}, kRenderFps {fps}, kDispose.
// View → app: kCreated, kCameraMoving and kCameraMoveEnded {target, zoom, bearing, tilt},
// kMarkerTapped {id}, kLocation {lat, lng, accuracy, heading}.
namespace plugins::map_view {
inline constexpr const char *kChannel = "bootvane/map_view";
inline constexpr const char *kViewType = "bootvane/map_view";

inline constexpr const char *kOptions = "options#update";
inline constexpr const char *kMarkers = "markers#update";
inline constexpr const char *kPolylines = "polylines#update";
inline constexpr const char *kMoveCamera = "camera#move";
inline constexpr const char *kRenderFps = "map#setRenderFps";
inline constexpr const char *kDispose = "map#dispose";

inline constexpr const char *kCreated = "map#created";
inline constexpr const char *kCameraMoving = "camera#moving";
inline constexpr const char *kCameraMoveEnded = "camera#moveEnded";
inline constexpr const char *kMarkerTapped = "marker#tapped";
inline constexpr const char *kLocation = "location#changed";

/// The zoom range of the view itself; bounds asked by the app are intersected with it.
inline constexpr double kOwnMinZoom = 3;
inline constexpr double kOwnMaxZoom = 20;
/// Where the camera stands before the first move.
inline constexpr double kDefaultCentreLat = 39.909187;
inline constexpr double kDefaultCentreLng = 116.397451;
inline constexpr double kDefaultZoom = 10;
inline constexpr int kDefaultRenderFps = 30;
} // namespace plugins::map_view
