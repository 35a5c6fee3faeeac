# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/record_transfer_binding.h
    controllers/record_transfer_controller.h controllers/record_transfer_controller.cpp
    views/record_transfer_view.h
  QML
    views/RecordTransferView.qml
  QML_TYPE_HEADERS controllers
)
