# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/notify_user_select_binding.h
    controllers/notify_user_select_controller.h controllers/notify_user_select_controller.cpp
    views/notify_user_select_view.h
  QML
    views/NotifyUserSelectView.qml
  QML_TYPE_HEADERS controllers
)
