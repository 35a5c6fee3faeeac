# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/dev_env_config_binding.h
    controllers/dev_env_config_controller.h controllers/dev_env_config_controller.cpp
    views/dev_env_config_view.h
  QML
    views/DevEnvConfigView.qml
  QML_TYPE_HEADERS controllers
)
