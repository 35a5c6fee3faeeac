# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/tenant_mode_tab_binding.h
    controllers/tenant_mode_tab_controller.h controllers/tenant_mode_tab_controller.cpp
    views/tenant_mode_tab_view.h views/tenant_mode_tab_view.cpp
  QML
    views/TenantModeTabView.qml
  QML_TYPE_HEADERS controllers
)
