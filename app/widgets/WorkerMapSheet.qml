import QtQuick

// The snapping bottom sheet of the staff map pages: it opens at the first of `snaps` (fractions
// of the page height, smallest first), can be dragged by its grab area between the first and the
// last, and on release snaps to the nearest: to the first easing out over 1 s, to the second
// springing over 1.75 s, to a third bouncing over 1 s. The grab area (`grab`) sits on top, the
// scrolling content below it on `contentColor`.
Item {
    id: root

    property var snaps: [0.45, 0.6]
    property real grabHeight: 76
    property color contentColor: "white"
    /// The element shown in the grab area.
    property Component grab
    /// The sheet's content below the grab area.
    default property alias content: body.data
    /// How much of the page the sheet covers now (0 … 1).
    property real fraction: 0
    /// The snap the sheet rests at (index into `snaps`).
    property int snapIndex: 0

    function snapTo(index) {
        snapIndex = index;
        settle.duration = index === 1 ? 1750 : 1000;
        settle.easing.type = index === 0 ? Easing.OutExpo : index === 1 ? Easing.OutElastic : Easing.OutBounce;
        settle.to = snaps[index];
        settle.restart();
    }

    anchors.fill: parent

    Component.onCompleted: {
        opening.to = root.snaps[0];
        opening.start();
    }

    NumberAnimation {
        id: opening
        target: root
        property: "fraction"
        duration: 250
        easing.type: Easing.OutSine
    }
    NumberAnimation {
        id: settle
        target: root
        property: "fraction"
    }

    Item {
        id: sheet

        objectName: "sheet"
        width: root.width
        y: root.height * (1 - root.fraction)
        height: root.height - y

        Loader {
            id: grabArea

            objectName: "grabArea"
            width: parent.width
            height: root.grabHeight
            sourceComponent: root.grab

            DragHandler {
                id: drag

                property real startFraction: 0

                target: null
                xAxis.enabled: false
                onActiveChanged: {
                    if (active) {
                        opening.stop();
                        settle.stop();
                        startFraction = root.fraction;
                        return;
                    }
                    let best = 0;
                    for (let i = 1; i < root.snaps.length; ++i) {
                        if (Math.abs(root.snaps[i] - root.fraction) < Math.abs(root.snaps[best] - root.fraction))
                            best = i;
                    }
                    root.snapTo(best);
                }
                onTranslationChanged: {
                    if (!active || root.height <= 0)
                        return;
                    const wanted = startFraction - translation.y / root.height;
                    root.fraction = Math.max(root.snaps[0], Math.min(root.snaps[root.snaps.length - 1], wanted));
                }
            }
        }

        Rectangle {
            anchors.top: grabArea.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            color: root.contentColor
            clip: true

            Flickable {
                anchors.fill: parent
                contentHeight: body.childrenRect.height
                boundsBehavior: Flickable.StopAtBounds

                Item {
                    id: body

                    width: parent.width
                }
            }
        }
    }
}
