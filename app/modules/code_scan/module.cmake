# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/code_scan_binding.h
    controllers/code_scan_controller.h controllers/code_scan_controller.cpp
    views/code_scan_view.h
  QML
    views/CodeScanView.qml
  QML_TYPE_HEADERS controllers
)
