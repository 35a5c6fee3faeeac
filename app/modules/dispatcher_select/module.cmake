# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/dispatcher_select_binding.h
    controllers/dispatcher_select_controller.h controllers/dispatcher_select_controller.cpp
    views/dispatcher_select_view.h
  QML_TYPE_HEADERS controllers
)
