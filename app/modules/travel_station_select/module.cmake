# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/travel_station_select_binding.h
    controllers/travel_station_select_controller.h controllers/travel_station_select_controller.cpp
    views/travel_station_select_view.h
  QML
    views/TravelStationSelectView.qml
  QML_TYPE_HEADERS controllers
)
