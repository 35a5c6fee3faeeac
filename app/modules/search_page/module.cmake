# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/search_page_binding.h
    controllers/search_page_controller.h controllers/search_page_controller.cpp
    views/search_page_view.h
  QML
    views/SearchPageView.qml
  QML_TYPE_HEADERS controllers
)
