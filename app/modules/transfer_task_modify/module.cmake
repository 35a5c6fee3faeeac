# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/transfer_task_modify_binding.h
    controllers/transfer_task_modify_controller.h controllers/transfer_task_modify_controller.cpp
    views/transfer_task_modify_view.h
  QML
    views/TransferTaskModifyView.qml
  QML_TYPE_HEADERS controllers
)
