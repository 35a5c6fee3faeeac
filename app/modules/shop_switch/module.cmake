# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/shop_switch_binding.h
    controllers/shop_switch_controller.h controllers/shop_switch_controller.cpp
    views/shop_switch_view.h
  QML
    views/ShopSwitchView.qml
  QML_TYPE_HEADERS controllers
)
