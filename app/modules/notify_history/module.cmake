# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/notify_history_binding.h
    controllers/notify_history_controller.h controllers/notify_history_controller.cpp
    controllers/notify_record_list_model.h controllers/notify_record_list_model.cpp
    views/notify_history_view.h
  QML
    views/NotifyHistoryView.qml
  QML_TYPE_HEADERS controllers
)
