/*
 * Points the example page at its QML file in the resources.
 */
#include "example/counter_view.h"

CounterView::CounterView()
    : PageView(QUrl(QStringLiteral("qrc:/qt/qml/PageKitExample/example/CounterView.qml")))
{
}
