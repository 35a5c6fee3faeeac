# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/attendance_record_binding.h
    controllers/attendance_record_controller.h controllers/attendance_record_controller.cpp
    views/attendance_record_view.h
  QML
    views/AttendanceRecordView.qml
  QML_TYPE_HEADERS controllers
)
