# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/slide_photo_binding.h
    controllers/slide_photo_controller.h controllers/slide_photo_controller.cpp
    views/network_photo.h views/network_photo.cpp
    views/slide_photo_view.h
  QML
    views/SlidePhotoView.qml
  QML_TYPE_HEADERS controllers views
)
