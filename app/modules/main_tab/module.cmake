# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/main_tab_binding.h
    controllers/main_tab_controller.h controllers/main_tab_controller.cpp
    views/main_tab_view.h views/main_tab_view.cpp
  QML
    views/MainTabView.qml
  QML_TYPE_HEADERS controllers
)
