# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/select_butler_binding.h
    controllers/select_butler_controller.h controllers/select_butler_controller.cpp
    views/select_butler_view.h
  QML_TYPE_HEADERS controllers
)
