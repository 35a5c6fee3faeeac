# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/account_deletion_binding.h
    controllers/account_deletion_controller.h controllers/account_deletion_controller.cpp
    views/account_deletion_view.h
  QML
    views/AccountDeletionView.qml
  QML_TYPE_HEADERS controllers
)
