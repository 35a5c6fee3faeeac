# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/travel_record_filter_binding.h
    controllers/travel_record_filter_controller.h controllers/travel_record_filter_controller.cpp
    views/travel_record_filter_view.h
  QML
    views/TravelRecordFilterView.qml
  QML_TYPE_HEADERS controllers
)
