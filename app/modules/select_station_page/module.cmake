# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/select_station_page_binding.h
    controllers/select_station_page_controller.h controllers/select_station_page_controller.cpp
    views/select_station_page_view.h
  QML
    views/SelectStationPageView.qml
  QML_TYPE_HEADERS controllers
)
