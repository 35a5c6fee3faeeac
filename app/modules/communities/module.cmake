# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/communities_binding.h
    controllers/communities_controller.h controllers/communities_controller.cpp
    views/communities_view.h
  QML
    views/CommunitiesView.qml
  QML_TYPE_HEADERS controllers
)
