# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/loader_binding.h
    controllers/loader_controller.h
    views/loader_view.h
  QML
    views/LoaderView.qml
  QML_TYPE_HEADERS controllers
)
