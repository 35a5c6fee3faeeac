// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The order detail: the top bar, then one scrolling column with the order card, the cargo
// lines with their fold row, the order's position, the customer, the common rows, the
// abnormal reports, the delivery steps, the proof photos and the action buttons.
// No size here follows `visible`: a page under another page is hidden, which would shrink the
// column while it is covered and lose the list's scroll position. A Column leaves out the
// children that are hidden themselves, so their heights stay as they are.
Rectangle {
    id: root

    required property OrderDetailController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 1
        title: "订单详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        id: scroller

        objectName: "detailList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 20 * root.unit
        clip: true

        Column {
            id: column

            x: 10 * root.unit
            width: scroller.width - 20 * root.unit
            spacing: 10 * root.unit
            topPadding: 2 * root.unit

            // The order card: the shared card, or for a package the header with its two tags.
            Loader {
                objectName: "orderCard"
                width: column.width
                sourceComponent: root.controller.isPackage ? packageCard : taskCard
            }
            Component {
                id: taskCard
                OrderTaskItem {
                    objectName: "taskItem"
                    task: root.controller.taskModel
                    showType: 0
                }
            }
            Component {
                id: packageCard
                Rectangle {
                    objectName: "packageCard"
                    radius: 8
                    color: "white"
                    height: packageColumn.implicitHeight + 10 * root.unit
                    Column {
                        id: packageColumn

                        width: parent.width
                        CommonItemHeader {
                            width: packageColumn.width
                            task: root.controller.taskModel
                        }
                        // The two tags side by side while they fit; each is at most as wide as the
                        // card's inner width, its text ending in an ellipsis.
                        Flow {
                            id: packageTags

                            x: 15 * root.unit
                            width: packageColumn.width - 30 * root.unit
                            spacing: 6 * root.unit
                            Repeater {
                                model: root.controller.packageTags
                                delegate: Rectangle {
                                    id: tag

                                    required property string modelData
                                    required property int index

                                    objectName: "packageTag"
                                    width: tagText.width + 10 * root.unit
                                    height: 20 * root.unit
                                    radius: 3
                                    color: tag.index === 0 ? AppTheme.warningBackground : AppTheme.primaryTagBackground
                                    Text {
                                        id: tagText

                                        objectName: "packageTagText"
                                        anchors.centerIn: parent
                                        width: Math.max(0, Math.min(implicitWidth, packageTags.width - 10 * root.unit))
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        text: UIUtil.oneLine(tag.modelData)
                                        color: tag.index === 0 ? AppTheme.warning : AppTheme.primaryColor
                                        font.pixelSize: 12 * ScreenAdapter.textScaleFactor
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Cargo lines and the fold row.
            Rectangle {
                objectName: "cargoBlock"
                visible: root.controller.cargoLines.length > 0
                width: column.width
                height: cargoColumn.implicitHeight
                radius: 8
                color: "white"
                Column {
                    id: cargoColumn

                    width: parent.width
                    Repeater {
                        model: root.controller.cargoFolded ? root.controller.cargoLines.slice(0, 1) // qmllint disable type
                                                           : root.controller.cargoLines
                        delegate: Item {
                            id: line

                            required property var modelData
                            // The count keeps the right end (at most a third of the line); the
                            // goods name takes what is left beside it (two lines) less the room of
                            // the size text after it (at most a third of that), which runs one
                            // line up to the count.
                            readonly property real room: cargoCount.x - 10 * root.unit - cargoName.x

                            objectName: "cargoLine"
                            width: cargoColumn.width
                            height: Math.max(cargoName.implicitHeight, 20 * root.unit) + 16 * root.unit
                            Text {
                                id: cargoName

                                objectName: "cargoName"
                                x: 15 * root.unit
                                y: 8 * root.unit
                                width: Math.max(0, Math.min(implicitWidth, line.room - (cargoSpec.text === "" ? 0
                                                    : Math.min(cargoSpec.implicitWidth, line.room / 3) + 6 * root.unit)))
                                text: UIUtil.paragraph(line.modelData.name)
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: AppTheme.textPrimary
                                font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                            }
                            Text {
                                id: cargoSpec

                                objectName: "cargoSpec"
                                x: cargoName.x + cargoName.width + 6 * root.unit
                                y: 8 * root.unit
                                width: Math.max(0, Math.min(implicitWidth, cargoCount.x - 10 * root.unit - x))
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: UIUtil.oneLine(line.modelData.spec)
                                color: AppTheme.textTertiary
                                font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                            }
                            Text {
                                id: cargoCount

                                objectName: "cargoCount"
                                anchors.right: parent.right
                                anchors.rightMargin: 15 * root.unit
                                y: 8 * root.unit
                                width: Math.min(implicitWidth, (line.width - 30 * root.unit) / 3)
                                horizontalAlignment: Text.AlignRight
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: UIUtil.oneLine(line.modelData.count)
                                color: AppTheme.textPrimary
                                font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                            }
                        }
                    }
                    Item {
                        objectName: "foldRow"
                        visible: root.controller.foldText !== ""
                        width: cargoColumn.width
                        height: 36 * root.unit
                        Row {
                            anchors.centerIn: parent
                            spacing: 4 * root.unit
                            Text {
                                objectName: "foldText"
                                text: root.controller.foldText
                                color: AppTheme.textSecondary
                                font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                            }
                            Text {
                                text: root.controller.cargoFolded ? "▾" : "▴"
                                color: AppTheme.textSecondary
                                font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.toggleCargo()
                        }
                    }
                }
            }

            Rectangle {
                objectName: "infoBlock"
                width: column.width
                height: infoColumn.implicitHeight
                radius: 8
                color: "white"
                Column {
                    id: infoColumn

                    width: parent.width

                    Item {
                        objectName: "locationRow"
                        visible: root.controller.hasOrderLocation
                        width: infoColumn.width
                        height: 44 * root.unit
                        Text {
                            x: 15 * root.unit
                            anchors.verticalCenter: parent.verticalCenter
                            text: "查看订单位置"
                            color: AppTheme.textPrimary
                            font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 15 * root.unit
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: "进入 "
                                color: AppTheme.textTertiary
                                font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                            }
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12 * root.unit
                                height: width
                                source: "qrc:/assets/public/arrow_right.png"
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.goLocationMap()
                        }
                    }
                    Item {
                        objectName: "customerRow"
                        width: infoColumn.width
                        height: 44 * root.unit
                        Text {
                            x: 15 * root.unit
                            width: 70 * root.unit
                            anchors.verticalCenter: parent.verticalCenter
                            text: "顾客"
                            color: AppTheme.textTertiary
                            font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                        }
                        Text {
                            objectName: "customerName"
                            x: 85 * root.unit
                            anchors.verticalCenter: parent.verticalCenter
                            // One line up to the phone icon; a name too long for it fades out
                            // at its end.
                            width: Math.max(0, Math.min(implicitWidth, customerPhone.x - 8 * root.unit - x))
                            clip: true
                            text: UIUtil.oneLine(root.controller.customerName)
                            color: AppTheme.textPrimary
                            font.pixelSize: 14 * ScreenAdapter.textScaleFactor

                            Rectangle {
                                objectName: "customerFade"
                                visible: parent.implicitWidth > parent.width
                                anchors.right: parent.right
                                height: parent.height
                                width: 18 * root.unit
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: AppTheme.white0 }
                                    GradientStop { position: 1; color: "white" }
                                }
                            }
                        }
                        Image {
                            id: customerPhone

                            anchors.right: parent.right
                            anchors.rightMargin: 15 * root.unit
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20 * root.unit
                            height: width
                            sourceSize: Qt.size(60, 60) // qmllint disable type
                            source: "qrc:/assets/svg/phone_round.svg"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.callCustomer()
                        }
                    }
                    Repeater {
                        model: root.controller.commonRows
                        delegate: OrderDetailRow {
                            required property var modelData
                            objectName: "commonRow"
                            width: infoColumn.width
                            controller: root.controller
                            row: modelData
                        }
                    }
                }
            }

            // The abnormal reports.
            Repeater {
                model: root.controller.abnormalReports
                delegate: Rectangle {
                    id: report

                    required property var modelData

                    objectName: "abnormalReport"
                    width: column.width
                    height: reportColumn.implicitHeight + 8 * root.unit
                    radius: 8
                    color: "white"
                    Column {
                        id: reportColumn

                        width: parent.width
                        spacing: 4 * root.unit
                        OrderDetailBlockHeader {
                            width: reportColumn.width
                            controller: root.controller
                            header: report.modelData.header
                        }
                        Text {
                            visible: report.modelData.images.length > 0
                            x: 15 * root.unit
                            text: "订单截图、现场照片"
                            color: AppTheme.textSecondary
                            font.pixelSize: 13 * ScreenAdapter.textScaleFactor
                        }
                        OrderDetailPhotoGrid {
                            visible: report.modelData.images.length > 0
                            x: 15 * root.unit
                            width: reportColumn.width - 30 * root.unit
                            controller: root.controller
                            images: report.modelData.images
                        }
                        Loader {
                            active: report.modelData.reportRow !== null
                            width: reportColumn.width
                            sourceComponent: OrderDetailRow {
                                controller: root.controller
                                row: report.modelData.reportRow
                            }
                        }
                    }
                }
            }

            // The delivery block.
            Rectangle {
                objectName: "deliveryBlock"
                width: column.width
                height: deliveryColumn.implicitHeight + 8 * root.unit
                radius: 8
                color: "white"
                Column {
                    id: deliveryColumn

                    width: parent.width
                    OrderDetailBlockHeader {
                        objectName: "deliveryHeader"
                        width: deliveryColumn.width
                        controller: root.controller
                        header: root.controller.deliveryHeader
                    }
                    Repeater {
                        model: root.controller.deliveryRows
                        delegate: OrderDetailRow {
                            required property var modelData
                            objectName: "deliveryRow"
                            width: deliveryColumn.width
                            controller: root.controller
                            row: modelData
                        }
                    }
                }
            }

            // The proof photos.
            Rectangle {
                objectName: "proofBlock"
                visible: root.controller.signedImages.length > 0
                width: column.width
                height: proofColumn.implicitHeight + 16 * root.unit
                radius: 8
                color: "white"
                Column {
                    id: proofColumn

                    y: 8 * root.unit
                    x: 15 * root.unit
                    width: parent.width - 30 * root.unit
                    spacing: 8 * root.unit
                    Text {
                        text: "货品照片凭证"
                        color: AppTheme.textPrimary
                        font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                        font.weight: Font.Bold
                    }
                    OrderDetailPhotoGrid {
                        objectName: "proofGrid"
                        width: proofColumn.width
                        controller: root.controller
                        images: root.controller.signedImages
                    }
                }
            }

            // The action buttons, right-aligned.
            Item {
                objectName: "actionRow"
                visible: root.controller.actions.length > 0
                width: column.width
                height: 44 * root.unit
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10 * root.unit
                    Repeater {
                        model: root.controller.actions
                        delegate: Rectangle {
                            id: action

                            required property var modelData

                            objectName: "actionButton"
                            width: actionText.implicitWidth + 24 * root.unit
                            height: 32 * root.unit
                            radius: 4
                            color: "white"
                            border.color: AppTheme.primaryColor
                            border.width: 1
                            Text {
                                id: actionText

                                objectName: "actionLabel"
                                anchors.centerIn: parent
                                text: action.modelData.label
                                color: AppTheme.primaryColor
                                font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.runAction(action.modelData.action)
                            }
                        }
                    }
                }
            }
        }
    }
}
