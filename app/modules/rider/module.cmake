# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/rider_binding.h
    controllers/rider_controller.h
    views/rider_view.h
  QML
    views/RiderView.qml
  QML_TYPE_HEADERS controllers
)
