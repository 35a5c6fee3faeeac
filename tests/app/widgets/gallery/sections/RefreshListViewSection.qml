import QtQuick
import App
import Gallery

GallerySection {
    component: "RefreshListView"

    GalleryCase {
        caption: "rows from fixtures/refresh_rows.json"
        RefreshListView {
            width: parent.width
            height: 200
            clip: true
            model: Fixtures.load("refresh_rows")
            delegate: Rectangle {
                required property var modelData
                width: ListView.view.width
                height: 48
                color: "white"
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.title
                    font.pixelSize: 15
                    color: "#333333"
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 16
                    width: parent.width - 16
                    height: 1
                    color: "#EEEEEE"
                }
            }
        }
    }
    GalleryCase {
        caption: "empty, with its empty view"
        RefreshListView {
            width: parent.width
            height: 120
            clip: true
            model: []
            emptyDelegate: Component {
                Text {
                    text: "暂无数据"
                    font.pixelSize: 14
                    color: "#999999"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
