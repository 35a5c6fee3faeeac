# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/inreview_page_binding.h
    controllers/inreview_page_controller.h controllers/inreview_page_controller.cpp
    views/inreview_page_view.h
  QML
    views/InreviewPageView.qml
  QML_TYPE_HEADERS controllers
)
