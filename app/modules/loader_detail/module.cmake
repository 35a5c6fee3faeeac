# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/loader_detail_binding.h
    controllers/loader_detail_controller.h
    views/loader_detail_view.h
  QML
    views/LoaderDetailView.qml
  QML_TYPE_HEADERS controllers
)
