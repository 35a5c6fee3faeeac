# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/code_take_binding.h
    controllers/code_take_controller.h controllers/code_take_controller.cpp
    views/code_take_view.h
  QML
    views/CodeTakeView.qml
  QML_TYPE_HEADERS controllers
)
