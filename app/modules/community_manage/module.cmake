# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/community_manage_binding.h
    controllers/community_manage_controller.h controllers/community_manage_controller.cpp
    views/community_manage_view.h
  QML
    views/CommunityManageView.qml
    views/CommunityGroup.qml
  QML_TYPE_HEADERS controllers
)
