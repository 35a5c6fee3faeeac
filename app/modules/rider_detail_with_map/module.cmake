# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/rider_detail_with_map_binding.h
    controllers/rider_detail_with_map_controller.h controllers/rider_detail_with_map_controller.cpp
    views/rider_detail_with_map_view.h
  QML
    views/CountDownView.qml
    views/RiderDetailWithMapView.qml
  QML_TYPE_HEADERS controllers
)

# Each staff detail page has its own dispatch-window countdown, named after the page.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views/CountDownView.qml
  PROPERTIES QT_QML_SOURCE_TYPENAME RiderDetailWithMapCountDownView)
