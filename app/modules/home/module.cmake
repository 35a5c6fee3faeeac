# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/home_binding.h
    controllers/home_controller.h
    views/home_view.h
  QML
    views/HomeView.qml
  QML_TYPE_HEADERS controllers
)
