# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/camera_play_binding.h
    controllers/camera_play_controller.h controllers/camera_play_controller.cpp
    controllers/remote_video_player_state.h controllers/remote_video_player_state.cpp
    views/camera_play_view.h
  QML
    views/CameraPlayView.qml
    views/SimpleVideoCallView.qml
  QML_TYPE_HEADERS controllers
)
