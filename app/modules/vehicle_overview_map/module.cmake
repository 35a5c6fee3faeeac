# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_overview_map_binding.h
    controllers/vehicle_overview_map_controller.h controllers/vehicle_overview_map_controller.cpp
    views/vehicle_overview_map_view.h
  QML
    views/VehicleOverviewMapView.qml
  QML_TYPE_HEADERS controllers
)
