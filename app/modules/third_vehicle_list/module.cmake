# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/third_vehicle_list_binding.h
    controllers/third_vehicle_list_controller.h controllers/third_vehicle_list_controller.cpp
    views/third_vehicle_list_view.h
  QML
    views/ThirdVehicleListView.qml
    views/VehicleItem.qml
  QML_TYPE_HEADERS controllers
)
