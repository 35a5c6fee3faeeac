pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "CommonCountdownView"

    readonly property var orders: Fixtures.models("TaskModel", "countdown_orders")

    GalleryCase {
        caption: "live board: planArriveTime from fixtures/countdown_orders.json"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.orders
                LabelRow {
                    id: row
                    required property var modelData
                    name: modelData.title
                    CommonCountdownView {
                        objectName: "boardCountdown"
                        targetTime: row.modelData.planArriveTime
                        normalPrefix: "到站剩余"
                        overtimePrefix: "到站已晚点"
                    }
                }
            }
        }
    }
    GalleryCase {
        caption: "vehicle detail: after 待出发 / 待返回"
        Column {
            y: 8
            spacing: 6
            LabelRow {
                name: "departs in 5 min"
                Row {
                    Text { text: "待出发 "; font.pixelSize: 14; color: "#333333" }
                    CommonCountdownView {
                        targetTime: Fixtures.nowSeconds() + 300
                        normalPrefix: "剩余"
                        overtimePrefix: "超时"
                    }
                }
            }
            LabelRow {
                name: "returns, late"
                Row {
                    Text { text: "待返回 "; font.pixelSize: 14; color: "#333333" }
                    CommonCountdownView {
                        targetTime: Fixtures.nowSeconds() - 8
                        normalPrefix: "剩余"
                        overtimePrefix: "超时"
                    }
                }
            }
        }
    }
}
