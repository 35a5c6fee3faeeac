# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/delivery_detail_binding.h
    controllers/delivery_detail_controller.h controllers/delivery_detail_controller.cpp
    views/timeline_dot.h views/timeline_dot.cpp
    views/delivery_detail_view.h
  QML
    views/DeliveryDetailView.qml
  QML_TYPE_HEADERS controllers views
)
