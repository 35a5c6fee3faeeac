# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/butler_detail_binding.h
    controllers/butler_detail_controller.h controllers/butler_detail_controller.cpp
    views/butler_detail_view.h
  QML
    views/ButlerDetailView.qml
  QML_TYPE_HEADERS controllers
)
