pragma ComponentBehavior: Bound
// The QML linter cannot know the properties of the objects typed QtObject here (each can be
// one of several C++ types).
// qmllint disable type
import QtQuick
import PageKit
import App

// The live counters: one section per group of order states (the restricted user sees two),
// each with its title and rows of at most four tiles. Every tile reads the current counter set
// of the socket service and redraws when the set is replaced.
Rectangle {
    id: root

    required property StatisticsController controller
    /// The SocketIoService holding the live counters (null: every tile shows "-").
    required property QtObject socketIoService

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property var counts: root.socketIoService ? root.socketIoService.realTimeCount : null

    objectName: "realTimePanel"
    color: "white"
    implicitHeight: sections.height + 20 * unit

    Column {
        id: sections

        x: 15 * root.unit
        width: root.width - 30 * root.unit
        topPadding: 6 * root.unit

        Repeater {
            model: root.controller.liveSections

            Column {
                id: section

                required property var modelData
                required property int index

                objectName: "section_" + section.index
                width: sections.width
                spacing: 12 * root.unit

                Rectangle {
                    objectName: "divider"
                    visible: section.index > 0
                    x: -15 * root.unit
                    width: root.width
                    height: 1
                    color: AppTheme.divider
                }

                RealTimeContainerTitle {
                    width: section.width
                    icon: section.modelData.icon
                    title: section.modelData.title
                    topBlank: section.index === 0 ? 0 : 10 * root.unit
                }

                Grid {
                    id: grid

                    columns: 4
                    columnSpacing: 10 * root.unit
                    rowSpacing: 12 * root.unit
                    bottomPadding: 6 * root.unit

                    Repeater {
                        model: section.modelData.tiles

                        MenuItem {
                            id: tile

                            required property var modelData

                            objectName: "tile_" + tile.modelData.status
                            width: (section.width - 3 * grid.columnSpacing) / 4
                            status: tile.modelData.status
                            label: tile.modelData.label
                            tileColor: tile.modelData.tileColor
                            countColor: tile.modelData.countColor
                            count: root.controller.liveCount(root.counts, tile.modelData.status)
                            countText: root.controller.countText(tile.count)
                            countFontSize: root.controller.countFontSize(tile.count)
                            onTapped: status => root.controller.goRealTimeOrdersView(status)
                        }
                    }
                }
            }
        }
    }
}
