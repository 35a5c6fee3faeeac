# What several pages share (a page never includes another page's folder, nor uses its QML), and
# the controllers several pages of one shape build on: the station's lists, the people lists, the
# staff detail and its map, the settings lists; with the QML those pages share: the station lists'
# page, the person pick page (butler choice, rider reassignment) and the transfer pages' row, and
# the Bluetooth control pages' connection view.
bootvane_app_module(
  SOURCES
    day_label.h day_label.cpp
    id_list.h id_list.cpp
    map_location_args.h
    on_time_rate_text.h on_time_rate_text.cpp
    order_assignment.h order_assignment.cpp
    person_pick_controller.h person_pick_controller.cpp
    scan_order_paths.h
    tenant_vehicles.h tenant_vehicles.cpp
    trip_days.h
    trip_status.h trip_status.cpp
    vehicle_display.h vehicle_display.cpp
    ble_control_page_controller.h ble_control_page_controller.cpp
    station_list_controller.h station_list_controller.cpp
    people_list_controller.h people_list_controller.cpp
    worker_detail_controller.h worker_detail_controller.cpp
    worker_map_controller.h worker_map_controller.cpp
    settings_list_controller.h settings_list_controller.cpp
  QML
    views/StationListPage.qml
    views/PersonPickPage.qml
    views/TransferPickRow.qml
    views/BleConnectionView.qml
  QML_TYPE_HEADERS .
)
