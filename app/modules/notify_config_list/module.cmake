# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/notify_config_list_binding.h
    controllers/notify_config_list_controller.h controllers/notify_config_list_controller.cpp
    views/notify_config_list_view.h
  QML
    views/NotifyConfigListView.qml
  QML_TYPE_HEADERS controllers
)
