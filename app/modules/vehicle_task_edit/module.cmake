# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/vehicle_task_edit_binding.h
    controllers/vehicle_task_edit_controller.h controllers/vehicle_task_edit_controller.cpp
    views/time_picker_bottom_sheet/time_picker_bottom_sheet.h views/time_picker_bottom_sheet/time_picker_bottom_sheet.cpp
    views/vehicle_task_edit_view.h
  QML
    views/VehicleTaskEditView.qml
    views/time_picker_bottom_sheet/TimePickerBottomSheet.qml
  QML_TYPE_HEADERS controllers views/time_picker_bottom_sheet
)
