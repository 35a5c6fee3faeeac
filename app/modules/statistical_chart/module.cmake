# The page's C++ files, QML files and the folders of its QML types (bootvane_app_module in
# app/CMakeLists.txt).
bootvane_app_module(
  SOURCES
    bindings/statistical_chart_binding.h
    controllers/statistical_chart_controller.h controllers/statistical_chart_controller.cpp
    views/statistical_chart_view.h
  QML
    views/StatisticalChartView.qml
  QML_TYPE_HEADERS controllers
)
