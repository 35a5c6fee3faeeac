# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/ranking_data_binding.h
    controllers/ranking_data_controller.h controllers/ranking_data_controller.cpp
    controllers/ranking_display.h controllers/ranking_display.cpp
    views/ranking_data_view.h
  QML
    views/RankingDataView.qml
    views/HeaderPanel.qml
    views/HeaderDataItem.qml
    views/RankingItem.qml
  QML_TYPE_HEADERS controllers
)

# The page's own panel and items carry its prefix in the module (the statistics tab has elements
# of the same names).
foreach(element HeaderPanel HeaderDataItem RankingItem)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/views/${element}.qml
    PROPERTIES QT_QML_SOURCE_TYPENAME Ranking${element})
endforeach()
