# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/travel_detail_binding.h
    controllers/travel_detail_controller.h controllers/travel_detail_controller.cpp
    views/travel_detail_view.h
  QML
    views/TravelDetailView.qml
    views/CustomTimelineTile.qml
  QML_TYPE_HEADERS controllers
)
