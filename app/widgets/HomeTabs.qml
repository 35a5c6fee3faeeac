pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import App

// The frame of a home with tabs: the selected tab's page (every page stays alive in the stack)
// above a thin line and a white bottom bar of one item per tab. The C++ view makes the pages and
// places each in its holder; the home gives the look of a bar item.
Rectangle {
    id: root

    /// The C++ view: the labels and icons of the tabs and the pages it made.
    required property var tabView
    /// The tab whose page is shown.
    property int currentIndex
    property real barHeight
    /// Whether the bar holds its items; an empty bar keeps its height.
    property bool barItemsShown: true
    /// A bar item, made for each tab with the required properties `index` and `modelData` (the label).
    property Component barItem

    readonly property int tabCount: root.tabView.labels.length

    color: "white"

    StackLayout {
        id: stack

        objectName: "tabStack"
        anchors.top: parent.top
        anchors.bottom: line.top
        width: parent.width
        currentIndex: root.currentIndex
        // A page stays in the space above the bar: a list scrolled (or pulled up) past the bottom
        // edge shows no rows through the bar.
        clip: true

        Repeater {
            model: root.tabCount

            delegate: Item {
                id: holder

                required property int index

                objectName: "tabPage" + holder.index
                Component.onCompleted: {
                    const page = root.tabView.mountPage(holder.index, holder);
                    if (page)
                        page.anchors.fill = holder;
                }
            }
        }
    }

    Rectangle {
        id: line

        anchors.bottom: bar.top
        width: parent.width
        height: 0.5
        color: AppTheme.border
    }

    Row {
        id: bar

        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.barHeight

        Repeater {
            model: root.barItemsShown ? root.tabView.labels : []
            delegate: root.barItem
        }
    }
}
