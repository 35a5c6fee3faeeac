# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_password_edit_binding.h
    controllers/vehicle_password_edit_controller.h controllers/vehicle_password_edit_controller.cpp
    views/vehicle_password_edit_view.h
  QML
    views/VehiclePasswordEditView.qml
  QML_TYPE_HEADERS controllers
)
