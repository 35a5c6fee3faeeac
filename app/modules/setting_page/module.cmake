# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/setting_page_binding.h
    controllers/setting_page_controller.h
    views/setting_page_view.h
  QML
    views/SettingPageView.qml
  QML_TYPE_HEADERS controllers
)
