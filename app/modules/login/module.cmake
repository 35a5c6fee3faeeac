# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/login_binding.h
    controllers/login_controller.h controllers/login_controller.cpp
    controllers/phone_input_formatter.h controllers/phone_input_formatter.cpp
    views/login_view.h
  QML
    views/LoginView.qml
    views/ConsentContent.qml
  QML_TYPE_HEADERS controllers
)
