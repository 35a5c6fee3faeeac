# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/travel_record_binding.h
    controllers/travel_record_controller.h controllers/travel_record_controller.cpp
    controllers/trip_record_list_model.h controllers/trip_record_list_model.cpp
    views/travel_record_view.h
  QML
    views/TravelRecordView.qml
  QML_TYPE_HEADERS controllers
)
