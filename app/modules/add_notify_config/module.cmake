# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/add_notify_config_binding.h
    controllers/add_notify_config_controller.h controllers/add_notify_config_controller.cpp
    views/add_notify_config_view.h
  QML
    views/AddNotifyConfigView.qml
    views/SplitTextField.qml
    views/CustomTextField.qml
  QML_TYPE_HEADERS controllers
)
