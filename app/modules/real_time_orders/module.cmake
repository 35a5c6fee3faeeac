# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/real_time_orders_binding.h
    controllers/real_time_orders_controller.h controllers/real_time_orders_controller.cpp
    views/real_time_orders_view.h
  QML
    views/RealTimeOrdersView.qml
    views/RealTimeOrderCard.qml
    views/RealTimeCompactCard.qml
    views/RealTimePeopleRow.qml
    views/RealTimeVehicleGroup.qml
  QML_TYPE_HEADERS controllers
)
