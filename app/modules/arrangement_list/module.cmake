# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/arrangement_list_binding.h
    controllers/arrangement_list_controller.h controllers/arrangement_list_controller.cpp
    views/arrangement_list_view.h
  QML
    views/ArrangementListView.qml
  QML_TYPE_HEADERS controllers
)
