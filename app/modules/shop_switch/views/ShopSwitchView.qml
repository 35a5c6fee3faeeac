pragma ComponentBehavior: Bound
import QtQuick
import App

// The shop switch "切换门店": the search strip, one row of 44 per shown shop with its tick, and
// the action "切换" on the title bar.
Rectangle {
    id: root

    required property ShopSwitchController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "切换门店"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Text {
            objectName: "switchAction"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "切换"
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 16

            MouseArea {
                anchors.fill: parent
                anchors.margins: -10
                onClicked: root.controller.switchToSelected()
            }
        }
    }

    Item {
        id: strip

        anchors.top: bar.bottom
        width: parent.width
        height: 60

        Rectangle {
            anchors.fill: parent
            anchors.margins: 12
            radius: height / 2
            color: AppTheme.fieldBackground

            Image {
                id: searchIcon

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                source: "qrc:/assets/svg/search_icon.svg"
                sourceSize.width: 36
                sourceSize.height: 36
            }
            TextInput {
                id: search

                objectName: "searchField"
                anchors.left: searchIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                clip: true
                onTextChanged: root.controller.filterShops(search.text)

                Text {
                    visible: search.text === ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: "搜索门店"
                    color: AppTheme.textTertiary
                    font: search.font
                }
            }
        }
    }

    ListView {
        objectName: "shopList"
        anchors.top: strip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: root.controller.shops

        delegate: Item {
            id: shopRow

            required property var modelData

            objectName: "shopRow_" + shopRow.modelData.id
            width: ListView.view.width
            height: 44

            Image {
                objectName: "tick"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                source: shopRow.modelData.id === root.controller.selectedShopId
                        ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
            }
            Text {
                x: 41
                width: parent.width - 57
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.oneLine(shopRow.modelData.name)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 16
                width: parent.width - 16
                height: 1
                color: AppTheme.dividerInset
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.selectedShop(shopRow.modelData.id)
            }
        }
    }
}
