# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/butler_binding.h
    controllers/butler_controller.h
    views/butler_view.h
  QML
    views/ButlerView.qml
  QML_TYPE_HEADERS controllers
)
