# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/statistics_binding.h
    controllers/statistics_controller.h controllers/statistics_controller.cpp
    controllers/statistics_display.h controllers/statistics_display.cpp
    views/statistics_view.h
  QML
    views/StatisticsView.qml
    views/HeaderPanel.qml
    views/HeaderDataItem.qml
    views/RealTimePanel.qml
    views/RealTimeContainerTitle.qml
    views/MenuItem.qml
  QML_TYPE_HEADERS controllers
)

# The tab's own elements are found by its view in their folder; in the module they carry the
# page's prefix, so that other pages may have elements of the same names.
foreach(element HeaderPanel HeaderDataItem RealTimePanel RealTimeContainerTitle MenuItem)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views/${element}.qml
    PROPERTIES QT_QML_SOURCE_TYPENAME Statistics${element})
endforeach()
