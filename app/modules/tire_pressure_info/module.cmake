# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/tire_pressure_info_binding.h
    controllers/tire_pressure_info_controller.h controllers/tire_pressure_info_controller.cpp
    views/tire_pressure_info_view.h
  QML
    views/TirePressureInfoView.qml
  QML_TYPE_HEADERS controllers
)
