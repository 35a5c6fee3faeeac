# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/offline_qrcode_binding.h
    controllers/offline_qrcode_controller.h controllers/offline_qrcode_controller.cpp
    views/offline_qrcode_view.h
  QML
    views/OfflineQrcodeView.qml
  QML_TYPE_HEADERS controllers
)
