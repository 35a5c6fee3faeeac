pragma ComponentBehavior: Bound
import QtQuick
import App

// The trip-plan editor: stop cards, the return/time/add/"发车" panel and "常用信息".
Rectangle {
    id: root

    required property VehicleTaskEditController controller

    readonly property real cardHeight: 96
    readonly property real cardGap: 10

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 2
        title: "添加收货点"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Connections {
        target: root.controller
        function onScrollToTop() { scrollTop.start() }
    }

    Flickable {
        id: flick

        objectName: "editorColumn"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation {
            id: scrollTop
            target: flick
            property: "contentY"
            to: 0
            duration: 500
            easing.type: Easing.InOutQuad
        }

        Column {
            id: column

            x: 12
            y: 12
            width: flick.width - 24
            spacing: 12

            // The stops: each card as tall as its lines (one per receiver), in a column; a card
            // being dragged moves within its place and lands in the place nearest its top.
            Column {
                id: stopArea

                objectName: "stopArea"
                width: column.width
                spacing: root.cardGap

                Repeater {
                    id: stopPlaces

                    model: root.controller.stops

                    delegate: Item {
                        id: place

                        required property var modelData
                        required property int index

                        z: card.dragging ? 2 : 1
                        width: stopArea.width
                        height: card.height

                        Rectangle {
                            id: card

                            readonly property var modelData: place.modelData
                            readonly property int index: place.index
                            property bool dragging: false
                            property real dragStart: 0

                            objectName: "stopCard"
                            y: 0
                            width: stopArea.width
                            height: Math.max(root.cardHeight, receiverLines.y + receiverLines.height + 14)
                            radius: 8
                            color: card.modelData.finished ? AppTheme.taskCardFinished : "white"

                            function drop() {
                                const top = place.y + card.y;
                                let target = card.index;
                                let nearest = Math.abs(card.y);
                                for (let i = 0; i < stopPlaces.count; ++i) {
                                    const other = stopPlaces.itemAt(i);
                                    if (other && Math.abs(other.y - top) < nearest) {
                                        nearest = Math.abs(other.y - top);
                                        target = i;
                                    }
                                }
                                card.dragging = false;
                                card.y = 0;
                                if (target !== card.index)
                                    root.controller.moveStation(card.index, target > card.index ? target + 1 : target);
                            }

                            // A long press on the card drags it too.
                            MouseArea {
                                anchors.fill: parent
                                pressAndHoldInterval: 400
                                onPressAndHold: mouse => { card.dragging = true; card.dragStart = mouse.y; flick.interactive = false }
                                onPositionChanged: mouse => { if (card.dragging) card.y += mouse.y - card.dragStart }
                                onReleased: if (card.dragging) { flick.interactive = true; card.drop() }
                            }

                            Rectangle {
                                objectName: "badge"
                                x: 12
                                y: 14
                                width: 22
                                height: 22
                                radius: 11
                                color: card.modelData.finished ? AppTheme.dotFinished : AppTheme.green

                                Text {
                                    anchors.centerIn: parent
                                    text: card.index + 1
                                    color: "white"
                                    font.pixelSize: 13
                                    font.bold: true
                                }
                            }
                            Text {
                                objectName: "stopName"
                                x: 44
                                y: 14
                                width: card.width - 44 - 150
                                elide: Text.ElideRight
                                text: card.modelData.hasStation ? UIUtil.oneLine(card.modelData.name) : "请选择收货点"
                                color: card.modelData.hasStation ? AppTheme.textPrimary : AppTheme.textTertiary
                                font.pixelSize: 16
                                font.weight: Font.Medium

                                MouseArea {
                                    anchors.fill: parent
                                    enabled: !card.modelData.finished
                                    onClicked: root.controller.selectStation(card.index)
                                }
                            }
                            Rectangle {
                                x: card.width - 150
                                y: 8
                                width: 100
                                height: 32
                                radius: 4
                                color: AppTheme.pageBackground

                                TextInput {
                                    id: count

                                    objectName: "countField"
                                    anchors.fill: parent
                                    anchors.leftMargin: 4
                                    anchors.rightMargin: 24
                                    // A long count stays inside its field.
                                    clip: true
                                    horizontalAlignment: TextInput.AlignHCenter
                                    verticalAlignment: TextInput.AlignVCenter
                                    enabled: !card.modelData.finished
                                    inputMethodHints: Qt.ImhDigitsOnly
                                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                                    text: card.modelData.cnt
                                    font.pixelSize: 15
                                    color: AppTheme.textPrimary
                                    onTextEdited: root.controller.onNumTextChange(count.text, card.index)

                                    Text {
                                        visible: count.text === ""
                                        anchors.centerIn: parent
                                        text: "件数"
                                        color: AppTheme.textHint
                                        font.pixelSize: 14
                                    }
                                }
                                Text {
                                    anchors.right: parent.right
                                    anchors.rightMargin: 6
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "件"
                                    color: AppTheme.textSecondary
                                    font.pixelSize: 14
                                }
                            }
                            Column {
                                id: receiverLines

                                objectName: "receivers"
                                x: 44
                                y: 46
                                width: card.width - 44 - 50

                                Text {
                                    objectName: "receiverHint"
                                    visible: card.modelData.receivers.length === 0
                                    text: "请选择收件人（可多选）"
                                    color: AppTheme.textTertiary
                                    font.pixelSize: 13
                                }
                                // "name phone - type": the name gives way to the phone and the type.
                                Repeater {
                                    model: card.modelData.receivers
                                    delegate: NamedFigure {
                                        required property var modelData
                                        objectName: "receiverLine"
                                        width: receiverLines.width
                                        name: UIUtil.oneLine(modelData.name)
                                        figure: UIUtil.oneLine(modelData.figure)
                                        spacing: 4
                                        pixelSize: 13
                                    }
                                }
                            }
                            // Over the receivers (a Column would place it below them).
                            MouseArea {
                                objectName: "receiversTapArea"
                                x: receiverLines.x
                                y: receiverLines.y - 4
                                width: receiverLines.width
                                height: Math.max(40, receiverLines.height + 8)
                                enabled: !card.modelData.finished
                                onClicked: root.controller.selectNotifyUserAt(card.index)
                            }
                            Text {
                                objectName: "deleteMark"
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                y: 10
                                text: card.modelData.finished ? "✓" : "✕"
                                color: card.modelData.finished ? AppTheme.green : AppTheme.textTertiary
                                font.pixelSize: 18

                                MouseArea {
                                    anchors.fill: parent
                                    anchors.margins: -8
                                    onClicked: root.controller.deleteStation(card.index)
                                }
                            }
                            Text {
                                objectName: "dragHandle"
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 10
                                text: "≡"
                                color: card.modelData.finished ? AppTheme.greyMedium : AppTheme.textSecondary
                                font.pixelSize: 22

                                MouseArea {
                                    anchors.fill: parent
                                    anchors.margins: -8
                                    enabled: !card.modelData.finished
                                    onPressed: mouse => { card.dragging = true; card.dragStart = mouse.y; flick.interactive = false }
                                    onPositionChanged: mouse => { if (card.dragging) card.y += mouse.y - card.dragStart }
                                    onReleased: { flick.interactive = true; card.drop() }
                                }
                            }
                        }
                    }
                }
            }

            // The panel.
            Rectangle {
                objectName: "panel"
                width: column.width
                height: panelColumn.implicitHeight
                radius: 8
                color: "white"

                Column {
                    id: panelColumn

                    width: parent.width

                    Column {
                        visible: root.controller.shopName !== ""
                        width: parent.width

                        Item {
                            id: backShopRow

                            objectName: "backShopRow"
                            width: parent.width
                            height: 48
                            Row {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Image {
                                    objectName: "backShopTick"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18
                                    height: 18
                                    source: root.controller.isBackShop ? "qrc:/assets/images/selected_square.png"
                                                                       : "qrc:/assets/images/unselect_square.png"
                                }
                                Text {
                                    objectName: "backShopText"
                                    // Right of the tick, up to the row's right margin.
                                    width: Math.min(implicitWidth, backShopRow.width - 14 - 18 - 8 - 14)
                                    elide: Text.ElideRight
                                    text: "最后返回: " + UIUtil.oneLine(root.controller.shopName)
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 15
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.isBackShop = !root.controller.isBackShop
                            }
                        }
                        Rectangle { width: parent.width; height: 0.5; color: AppTheme.border }
                        Item {
                            objectName: "shopReceiversRow"
                            width: parent.width
                            height: Math.max(48, shopLines.implicitHeight + 20)
                            Column {
                                id: shopLines
                                x: 40
                                width: parent.width - 40 - 14
                                anchors.verticalCenter: parent.verticalCenter
                                Text {
                                    visible: root.controller.shopReceivers.length === 0
                                    text: "请选择收件人（可多选）"
                                    color: AppTheme.textTertiary
                                    font.pixelSize: 14
                                }
                                Repeater {
                                    model: root.controller.shopReceivers
                                    delegate: NamedFigure {
                                        required property var modelData
                                        objectName: "shopReceiverLine"
                                        width: shopLines.width
                                        name: UIUtil.oneLine(modelData.name)
                                        figure: UIUtil.oneLine(modelData.figure)
                                        spacing: 4
                                        pixelSize: 14
                                    }
                                }
                            }
                            Text {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: "☺"
                                color: AppTheme.textSecondary
                                font.pixelSize: 16
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.selectShopNotifyUser()
                            }
                        }
                        Rectangle { width: parent.width; height: 0.5; color: AppTheme.border }
                        Item {
                            objectName: "timeRow"
                            width: parent.width
                            height: 48
                            Row {
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                TintedSvgIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18
                                    height: 18
                                    source: "qrc:/assets/svg/clock_icon.svg"
                                    color: AppTheme.textSecondary
                                }
                                Text {
                                    objectName: "timeText"
                                    text: "定时返程: " + (root.controller.autoRtnText !== "" ? root.controller.autoRtnText
                                                                                           : "取货完成，立即返回")
                                    color: AppTheme.textPrimary
                                    font.pixelSize: 15
                                }
                            }
                            Text {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: "▾"
                                color: AppTheme.textTertiary
                                font.pixelSize: 16
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.showTimePickerDialog()
                            }
                        }
                        Rectangle { width: parent.width; height: 0.5; color: AppTheme.border }
                    }

                    Item {
                        width: parent.width
                        height: 60

                        Row {
                            objectName: "addStop"
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            TintedSvgIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                source: "qrc:/assets/svg/add_icon.svg"
                                color: AppTheme.primaryColor
                            }
                            Text {
                                text: "添加收货点"
                                color: AppTheme.primaryColor
                                font.pixelSize: 15
                            }
                            TapHandler {
                                onTapped: root.controller.addStation2CurrentTravelStations()
                            }
                        }
                        Rectangle {
                            objectName: "startButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 96
                            height: 38
                            radius: 19
                            color: AppTheme.primaryColor
                            Text {
                                anchors.centerIn: parent
                                text: "发车"
                                color: "white"
                                font.pixelSize: 16
                                font.bold: true
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.startTravelPlan()
                            }
                        }
                    }
                }
            }

            // The recent lines.
            Row {
                spacing: 6
                TintedSvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/assets/svg/clock_icon.svg"
                    color: AppTheme.primaryColor
                }
                Text {
                    text: "常用信息"
                    color: AppTheme.textPrimary
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            Repeater {
                model: root.controller.recentLines

                delegate: Rectangle {
                    id: lineCard

                    required property var modelData
                    required property int index

                    objectName: "recentLine"
                    width: column.width
                    height: Math.max(40, timeline.implicitHeight + 20)
                    radius: 8
                    color: "white"

                    Column {
                        id: timeline

                        x: 14
                        y: 10
                        width: parent.width - 28

                        Repeater {
                            model: lineCard.modelData.stations

                            delegate: Item {
                                id: stationRow

                                required property var modelData
                                required property int index

                                width: timeline.width
                                height: stationText.implicitHeight + 10

                                Rectangle {
                                    visible: stationRow.index > 0
                                    x: 4
                                    width: 2
                                    height: 8
                                    color: AppTheme.primaryColor
                                }
                                Rectangle {
                                    visible: stationRow.index < lineCard.modelData.stations.length - 1
                                    x: 4
                                    y: 8
                                    width: 2
                                    height: parent.height - 8
                                    color: AppTheme.primaryColor
                                }
                                Rectangle {
                                    y: 4
                                    width: 10
                                    height: 10
                                    radius: 5
                                    color: AppTheme.primaryColor
                                }
                                Column {
                                    id: stationText
                                    x: 20
                                    width: stationRow.width - 20
                                    Text {
                                        objectName: "recentStationName"
                                        width: stationText.width
                                        elide: Text.ElideRight
                                        text: UIUtil.oneLine(stationRow.modelData.name)
                                        color: AppTheme.textPrimary
                                        font.pixelSize: 15
                                        font.bold: true
                                    }
                                    Repeater {
                                        model: stationRow.modelData.receivers
                                        delegate: NamedFigure {
                                            required property var modelData
                                            objectName: "recentReceiverLine"
                                            width: stationText.width
                                            name: UIUtil.oneLine(modelData.name)
                                            figure: UIUtil.oneLine(modelData.figure)
                                            spacing: 4
                                            pixelSize: 13
                                        }
                                    }
                                }
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.selectHistoryAt(lineCard.index)
                    }
                }
            }
        }
    }
}
