pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The tyre-pressure page: the standard pressure and normal range, then the four tyres around
// the vehicle body, each tinted by its pressure band.
Rectangle {
    id: root

    required property TirePressureInfoController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: "white"

    // One tyre: its label and value above the tyre picture, with an arrow pointing at it.
    // `index` 0-3: left front, left rear, right front, right rear.
    component TyreBlock: Column {
        id: block

        required property int index
        readonly property var tyre: root.controller.tyres[block.index]
        readonly property bool rightSide: block.index >= 2
        readonly property bool rear: block.index === 1 || block.index === 3

        objectName: "tyre" + block.index
        spacing: 4 * root.unit

        Text {
            objectName: "label"
            anchors.horizontalCenter: parent.horizontalCenter
            text: block.tyre.label
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13 * ScreenAdapter.scaleText
        }
        Text {
            objectName: "value"
            anchors.horizontalCenter: parent.horizontalCenter
            text: block.tyre.value
            color: block.tyre.textColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 20 * ScreenAdapter.scaleText
            font.weight: Font.DemiBold
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            layoutDirection: block.rightSide ? Qt.RightToLeft : Qt.LeftToRight
            spacing: 2 * root.unit

            TintedImage {
                objectName: "tyrePicture"
                width: 108 * root.unit
                height: 108 * root.unit
                source: "qrc:/assets/images/tire_green.png"
                tint: block.tyre.tint
                // Mirrored to suit its corner: right side left-to-right, rear upside down.
                transform: Scale {
                    origin.x: 54 * root.unit
                    origin.y: 54 * root.unit
                    xScale: block.rightSide ? -1 : 1
                    yScale: block.rear ? -1 : 1
                }
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 12 * root.unit
                height: 12 * root.unit
                source: "qrc:/assets/svg/arrow_left_icon.svg"
                sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                mirror: block.rightSide
            }
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: root.controller.title
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: content.implicitHeight
        clip: true

        Column {
            id: content

            width: parent.width
            topPadding: 20 * root.unit
            bottomPadding: 20 * root.unit
            spacing: 8 * root.unit

            Text {
                objectName: "standard"
                x: 20 * root.unit
                textFormat: Text.StyledText
                text: "标准数值 <font color=\"" + AppTheme.primaryColorName + "\">"
                      + root.controller.standardValue + "kPa</font>"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * ScreenAdapter.scaleText
            }
            Text {
                objectName: "range"
                x: 20 * root.unit
                text: "正常区间 " + root.controller.rangeText
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * ScreenAdapter.scaleText
            }

            Item {
                width: 1
                height: 12 * root.unit
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 40 * root.unit

                    TyreBlock { index: 0 }
                    TyreBlock { index: 1 }
                }
                Image {
                    objectName: "carBody"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 120 * root.unit
                    height: 260 * root.unit
                    source: "qrc:/assets/images/tire_car_body.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 40 * root.unit

                    TyreBlock { index: 2 }
                    TyreBlock { index: 3 }
                }
            }
        }
    }
}
