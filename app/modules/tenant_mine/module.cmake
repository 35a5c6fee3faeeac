# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/tenant_mine_binding.h
    controllers/tenant_mine_controller.h controllers/tenant_mine_controller.cpp
    views/tenant_mine_view.h
  QML
    views/TenantMineView.qml
  QML_TYPE_HEADERS controllers
)
