# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/dispath_order_binding.h
    controllers/dispatch_order_controller.h controllers/dispatch_order_controller.cpp
    views/dispatch_order_view.h
  QML
    views/DispatchOrderView.qml
    views/DispatchPickRow.qml
    views/BackToCounterContent.qml
  QML_TYPE_HEADERS controllers
)
