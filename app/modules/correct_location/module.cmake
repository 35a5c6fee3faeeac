# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/correct_location_binding.h
    controllers/correct_location_controller.h controllers/correct_location_controller.cpp
    views/correct_location_view.h
  QML
    views/CorrectLocationView.qml
  QML_TYPE_HEADERS controllers
)
