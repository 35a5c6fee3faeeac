# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/order_list_page_binding.h
    controllers/order_list_page_controller.h controllers/order_list_page_controller.cpp
    views/order_list_page_view.h
  QML
    views/OrderListPageView.qml
  QML_TYPE_HEADERS controllers
)
