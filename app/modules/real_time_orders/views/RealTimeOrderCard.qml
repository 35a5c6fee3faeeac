pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A full order card of the board: header and body, the divider, the abnormal stamp, then the
// people rows, the community (on the counter tab) and the action button of the tab. A tap
// anywhere else opens the order's detail.
Item {
    id: root

    required property RealTimeOrdersController controller
    /// The tab the card is shown on (an OrderStatus).
    required property int tabStatus
    /// The order (a TaskModel value) and the roles of its row.
    required property var task
    property var loaderName
    property var loaderMobile
    property var butlerName
    property var butlerMobile
    property var riderName
    property var riderMobile
    property string community
    property var abnormalCategory
    /// Inside a vehicle group: no rider row, no stamp, the divider hidden on "待取货".
    property bool inGroup: false

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property string actionLabel: root.controller.actionLabel(root.tabStatus)
    readonly property bool showsDivider: root.controller.showsDivider(root.tabStatus, root.inGroup)

    implicitWidth: 375
    implicitHeight: card.height + (root.inGroup ? 8 * unit : 10 * unit)

    Rectangle {
        id: card

        objectName: "card"
        y: root.inGroup ? 0 : 10 * root.unit
        width: root.width
        height: column.implicitHeight
        radius: 8
        color: "white"

        MouseArea {
            objectName: "detailArea"
            anchors.fill: parent
            onClicked: root.controller.goToDetail(root.task)
        }

        Column {
            id: column

            width: card.width

            CommonItemHeader {
                objectName: "header"
                width: column.width
                task: root.task
            }
            CommonItemBody {
                objectName: "body"
                width: column.width
                task: root.task
            }
            Item {
                width: column.width
                height: root.showsDivider ? 1 : 0
                Rectangle {
                    objectName: "divider"
                    visible: root.showsDivider
                    x: 15 * root.unit
                    width: parent.width - 30 * root.unit
                    height: 1
                    color: AppTheme.divider
                }
            }
            Item {
                id: bottom

                objectName: "bottomRow"
                width: column.width
                height: Math.max(people.implicitHeight, button.height) + 16 * root.unit

                Row {
                    id: people

                    // The people rows share the room left of the button; long names end in an
                    // ellipsis. Counted from the data: a card on a covered page is hidden.
                    readonly property bool loaderShown: root.controller.showsLoader(root.tabStatus)
                    readonly property bool butlerShown: root.controller.showsButler(root.tabStatus)
                    readonly property bool riderShown: !root.inGroup && root.riderName !== null
                                                       && root.riderName !== undefined
                    readonly property int shown: (people.loaderShown ? 1 : 0) + (people.butlerShown ? 1 : 0)
                                                 + (people.riderShown ? 1 : 0)
                    readonly property real room: bottom.width - 30 * root.unit - button.width - 10 * root.unit
                    readonly property real share: (people.room - people.spacing * Math.max(0, people.shown - 1))
                                                  / Math.max(1, people.shown)

                    x: 15 * root.unit
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12 * root.unit

                    RealTimePeopleRow {
                        id: loaderRow

                        objectName: "loaderRow"
                        maxWidth: people.share
                        visible: people.loaderShown
                        controller: root.controller
                        role: "装货"
                        name: root.loaderName
                        mobile: root.loaderMobile
                    }
                    RealTimePeopleRow {
                        id: butlerRow

                        objectName: "butlerRow"
                        maxWidth: people.share
                        visible: people.butlerShown
                        controller: root.controller
                        role: "管家"
                        name: root.butlerName
                        mobile: root.butlerMobile
                        fallback: "暂未分配"
                        phoneOnlyWithName: true
                    }
                    RealTimePeopleRow {
                        id: riderRow

                        objectName: "riderRow"
                        maxWidth: people.share
                        visible: people.riderShown
                        controller: root.controller
                        role: "骑手"
                        name: root.riderName
                        mobile: root.riderMobile
                    }
                    Text {
                        objectName: "community"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.controller.showsCommunity(root.tabStatus) && root.community !== ""
                        width: Math.min(implicitWidth, bottom.width - 30 * root.unit - button.width - 10 * root.unit)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: "社区:  " + UIUtil.oneLine(root.community)
                        color: AppTheme.textSecondary
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                }

                Rectangle {
                    id: button

                    objectName: "actionButton"
                    visible: root.actionLabel !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 15 * root.unit
                    anchors.verticalCenter: parent.verticalCenter
                    width: root.actionLabel !== "" ? label.implicitWidth + 24 * root.unit : 0
                    height: 28 * root.unit
                    radius: 4
                    color: AppTheme.primaryColor

                    Text {
                        id: label

                        objectName: "actionLabel"
                        anchors.centerIn: parent
                        text: root.actionLabel
                        color: "white"
                        font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.runAction(root.tabStatus, root.task)
                    }
                }
            }
        }

        Image {
            objectName: "stamp"
            visible: !root.inGroup && (root.abnormalCategory === 1 || root.abnormalCategory === 2)
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: 15
            width: 120
            height: 120
            sourceSize: Qt.size(360, 360) // qmllint disable type
            source: root.abnormalCategory === 1 ? "qrc:/assets/images/abnormal_take.png"
                  : root.abnormalCategory === 2 ? "qrc:/assets/images/abnormal_deliver.png" : ""
        }
    }
}
