# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_binding.h
    controllers/vehicle_controller.h controllers/vehicle_controller.cpp
    views/vehicle_view.h
  QML
    views/VehicleView.qml
  QML_TYPE_HEADERS controllers
)
