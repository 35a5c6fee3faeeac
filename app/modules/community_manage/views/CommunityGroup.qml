pragma ComponentBehavior: Bound
import QtQuick
import App

// One community group: a header row (arrow and name) that folds the group, a row with its
// butlers and "修改管家", and while expanded one row per community, indented 40.
Column {
    id: root

    required property CommunityManageController controller
    required property int groupIndex
    /// Collapsed when the element is made.
    property bool expanded: false
    readonly property var group: root.controller.groupRows[root.groupIndex] ?? ({})

    objectName: "communityGroup" + root.groupIndex

    Rectangle {
        objectName: "groupHeader"
        width: root.width
        height: 44
        color: "white"

        Image {
            objectName: "groupArrow"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 14
            rotation: root.expanded ? 90 : 0
            source: "qrc:/assets/public/arrow_right.png"
        }
        Text {
            objectName: "groupName"
            x: 35
            width: parent.width - 50
            anchors.verticalCenter: parent.verticalCenter
            text: UIUtil.oneLine(root.group.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
            font.bold: true
            elide: Text.ElideRight
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.expanded = !root.expanded
        }
    }

    Rectangle {
        width: root.width
        height: 44
        color: "white"

        Rectangle {
            x: 15
            width: parent.width - 30
            height: 1
            color: AppTheme.dividerLight
        }
        Row {
            id: butlersLine

            objectName: "butlersLine"
            x: 15
            width: parent.width - button.width - 40
            anchors.verticalCenter: parent.verticalCenter

            // What each butler's entry shows on the line: whole, cut to a width (its name ends in
            // an ellipsis), or not at all. The names fill the line in order; the first that does not
            // fit takes what is left, and when too little is left for even one character the name
            // before it gives way to the ellipsis, so a line that does not hold every name always
            // ends in one.
            readonly property var fits: {
                const names = root.group.butlerNames ?? [];
                const room = butlersLine.width;
                const separator = metrics.advanceWidth(" | ");
                const least = metrics.advanceWidth("管…");
                let used = 0;
                let out = [];
                for (let i = 0; i < names.length; ++i) {
                    const whole = metrics.advanceWidth(UIUtil.oneLine(names[i]));
                    if (used + whole + separator <= room) {
                        out.push({ shown: true, cut: -1 });
                        used += whole + separator;
                        continue;
                    }
                    const left = room - used - separator;
                    if (left >= least || out.length === 0)
                        out.push({ shown: true, cut: Math.max(0, left) });
                    else
                        out[out.length - 1].cut = Math.max(0, metrics.advanceWidth(UIUtil.oneLine(names[i - 1])) - least);
                    break;
                }
                while (out.length < names.length)
                    out.push({ shown: false, cut: -1 });
                return out;
            }

            FontMetrics {
                id: metrics

                font.family: AppTheme.fontFamily
                font.pixelSize: 14
            }

            Repeater {
                model: root.group.butlerNames ?? []

                Row {
                    id: entry

                    required property string modelData
                    required property int index
                    readonly property var fit: butlersLine.fits[entry.index] ?? ({ shown: false, cut: -1 })

                    visible: entry.fit.shown

                    Text {
                        objectName: "butlerName"
                        width: entry.fit.cut < 0 ? implicitWidth : Math.min(implicitWidth, entry.fit.cut)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: UIUtil.oneLine(entry.modelData)
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        text: " | "
                        color: AppTheme.greyLight
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }
        }
        Rectangle {
            id: button

            objectName: "bindButlerButton"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: label.implicitWidth + 16
            height: 26
            radius: 2
            color: AppTheme.communityTagBackground
            border.width: 1
            border.color: AppTheme.primaryColor

            Text {
                id: label

                anchors.centerIn: parent
                text: "修改管家"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.bindButlerAt(root.groupIndex)
            }
        }
    }

    Repeater {
        model: root.expanded ? (root.group.communities ?? []) : []

        Rectangle {
            id: community

            required property string modelData

            objectName: "communityRow"
            width: root.width
            height: 40
            color: "white"

            Rectangle {
                x: 40
                width: parent.width - 40
                height: 1
                color: AppTheme.dividerLight
            }
            Text {
                objectName: "communityName"
                x: 40
                width: parent.width - 55
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.oneLine(community.modelData)
                color: AppTheme.textSecondary
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
    }
}
