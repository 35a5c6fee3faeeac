pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The ranking page "配送统计": the fixed period row under the top bar, then one list holding the
// store-data panel, the shop's heading, the board row and the ranking rows (or, for a picked
// range of days, the notice that rankings need a preset period).
Rectangle {
    id: root

    required property RankingDataController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property real textUnit: ScreenAdapter.scaleText

    /// The gap after board tab `index` that spreads the tabs over `rowWidth` (0 after the last).
    function getWidthWithIndex(index: int, rowWidth: real, tabsWidth: real): real {
        const count = root.controller.boardTitles.length;
        if (count < 2 || index >= count - 1)
            return 0;
        return Math.max(0, (rowWidth - tabsWidth) / (count - 1));
    }

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "配送统计"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Row {
        id: periods

        objectName: "periodRow"
        anchors.top: bar.bottom
        width: parent.width
        height: 44 * root.unit
        z: 1

        Repeater {
            model: root.controller.periodTitles

            delegate: Item {
                id: chip

                required property string modelData
                required property int index
                readonly property bool current: root.controller.periodIndex === chip.index

                objectName: "periodChip" + chip.index
                width: periods.width / root.controller.periodTitles.length
                height: periods.height

                Text {
                    id: chipText

                    objectName: "periodTitle"
                    anchors.centerIn: parent
                    text: chip.modelData
                    color: chip.current ? AppTheme.primaryColor : AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * root.textUnit
                    font.weight: chip.current ? Font.Bold : Font.Normal
                }
                Rectangle {
                    objectName: "periodUnderline"
                    visible: chip.current
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: chipText.implicitWidth
                    height: 2
                    color: AppTheme.primaryColor
                }
                TapHandler {
                    onTapped: root.controller.onPeriodChanged(root.controller.getIndexWithTitle(chip.modelData))
                }
            }
        }
    }

    Flickable {
        id: list

        objectName: "rankingList"
        anchors.top: periods.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: body

            width: list.width

            HeaderPanel {
                width: parent.width
                controller: root.controller
            }

            Item {
                objectName: "rankingHeading"
                width: parent.width
                height: 44 * root.unit

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 15 * root.unit
                    anchors.verticalCenter: parent.verticalCenter
                    text: "送单排行榜"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16 * root.textUnit
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "shopName"
                    anchors.right: parent.right
                    anchors.rightMargin: 15 * root.unit
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width / 2)
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.controller.shopName)
                    color: AppTheme.textTertiary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 13 * root.textUnit
                }
            }

            Item {
                id: boards

                readonly property real rowWidth: width - 30 * root.unit
                readonly property real tabsWidth: {
                    let total = 0;
                    for (let i = 0; i < boardTabs.count; ++i) {
                        const tab = boardTabs.itemAt(i);
                        if (tab)
                            total += tab.textWidth;
                    }
                    return total;
                }

                objectName: "boardRow"
                width: parent.width
                height: 40 * root.unit

                Row {
                    x: 15 * root.unit
                    height: parent.height

                    Repeater {
                        id: boardTabs

                        model: root.controller.boardTitles

                        delegate: Item {
                            id: tab

                            required property string modelData
                            required property int index
                            readonly property bool current: root.controller.boardIndex === tab.index
                            readonly property real textWidth: tabText.implicitWidth

                            objectName: "boardTab" + tab.index
                            width: tabText.implicitWidth
                                   + root.getWidthWithIndex(tab.index, boards.rowWidth, boards.tabsWidth)
                            height: boards.height

                            Text {
                                id: tabText

                                objectName: "boardTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                text: tab.modelData
                                color: tab.current ? AppTheme.primaryColor : AppTheme.textSecondary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 14 * root.textUnit
                                font.weight: tab.current ? Font.DemiBold : Font.Normal
                            }
                            Rectangle {
                                objectName: "boardUnderline"
                                visible: tab.current
                                anchors.bottom: parent.bottom
                                width: tabText.implicitWidth
                                height: 2
                                color: AppTheme.primaryColor
                            }
                            TapHandler {
                                onTapped: root.controller.onTapRankTitle(tab.index)
                            }
                        }
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: AppTheme.dividerLight
                }
            }

            Repeater {
                id: rows

                objectName: "rankingRows"
                model: root.controller.customRange ? [] : root.controller.rankingRows

                delegate: RankingItem {
                    required property var modelData
                    required property int index

                    objectName: "rankingItem" + index
                    width: body.width
                    row: modelData
                }
            }

            Item {
                width: parent.width
                height: root.controller.customRange ? 80 * root.unit : 20 * root.unit

                Text {
                    objectName: "customRangeNotice"
                    visible: root.controller.customRange
                    anchors.centerIn: parent
                    text: "不支持自定义时段排行~"
                    color: AppTheme.textTertiary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * root.textUnit
                }
            }
        }
    }
}
