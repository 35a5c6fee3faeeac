# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_ble_control_new_binding.h
    controllers/vehicle_ble_control_new_controller.h controllers/vehicle_ble_control_new_controller.cpp
    views/vehicle_ble_control_new_view.h
  QML
    views/VehicleBleControlNewView.qml
    views/BlePortraitPanel.qml
  QML_TYPE_HEADERS controllers
)
