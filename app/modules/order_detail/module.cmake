# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/order_detail_binding.h
    controllers/order_detail_controller.h controllers/order_detail_controller.cpp
    controllers/order_detail_display.h controllers/order_detail_display.cpp
    views/order_detail_view.h
  QML
    views/OrderDetailView.qml
    views/OrderDetailRow.qml
    views/OrderDetailBlockHeader.qml
    views/OrderDetailPhotoGrid.qml
  QML_TYPE_HEADERS controllers
)
