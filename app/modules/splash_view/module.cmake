# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/splash_view_binding.h
    controllers/splash_view_controller.h controllers/splash_view_controller.cpp
    views/splash_view_view.h
  QML
    views/SplashViewView.qml
  QML_TYPE_HEADERS controllers
)
