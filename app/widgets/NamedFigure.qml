import QtQuick
import App

// A name followed by its figure on one line (an order origin and its on-time rate, a receiver and
// the phone). The figure is never the part that gives way: in a line too narrow for both, the name
// ends in "…" (or goes, when not even a character of it would show), and the figure stays whole,
// set smaller by FigureText when even the figure alone does not fit. The pair sits at the left,
// the centre or the right of the item's width (`alignment`); with Qt.AlignJustify the name starts
// at the left and the figure ends at the right (a stop's name and its item count).
Item {
    id: root

    property string name
    property string figure
    /// Qt.AlignLeft, Qt.AlignHCenter, Qt.AlignRight or Qt.AlignJustify: where the pair sits in the
    /// width.
    property int alignment: Qt.AlignLeft
    /// The least gap between the name and the figure.
    property real spacing: 3
    property real pixelSize: 12
    /// The smallest size the figure is set at when its room is narrow.
    property real minimumPixelSize: 10
    property color color: AppTheme.textSecondary
    property color figureColor: color
    /// The name's own size and weight, where it is set apart from its figure.
    property real namePixelSize: pixelSize
    property int nameWeight: Font.Normal
    /// The object names of the two texts (what a look-up finds them by).
    property string nameObjectName: "figureName"
    property string figureObjectName: "figure"

    /// The room the figure leaves the name, and whether the name shows in it: whole, or cut
    /// with at least a character before its "…".
    readonly property real nameRoom: Math.max(0, width - figureText.width - spacing)
    readonly property bool nameShown: name !== "" && nameRoom >= Math.min(nameText.implicitWidth, 2 * namePixelSize)
    /// The pair as it reads, "name figure" (for look-ups; what is drawn may be cut).
    readonly property string text: name !== "" && figure !== "" ? name + " " + figure : name + figure
    /// The width the pair takes: a cut name is drawn narrower than its room, and the figure
    /// follows what is drawn.
    readonly property real pairWidth: (nameShown ? nameText.contentWidth + spacing : 0) + figureText.width
    /// Where the figure begins (a mark between the two sits in the spacing before it).
    readonly property real figureX: figureText.x

    implicitWidth: (name !== "" ? nameText.implicitWidth + spacing : 0) + figureText.implicitWidth
    implicitHeight: Math.max(nameText.implicitHeight, figureText.implicitHeight)

    Text {
        id: nameText

        objectName: root.nameObjectName
        anchors.verticalCenter: parent.verticalCenter
        x: root.alignment === Qt.AlignHCenter ? (root.width - root.pairWidth) / 2
                                              : root.alignment === Qt.AlignRight ? root.width - root.pairWidth : 0
        visible: root.nameShown
        width: root.nameShown ? Math.min(implicitWidth, root.nameRoom) : 0
        elide: Text.ElideRight
        maximumLineCount: 1
        text: root.name
        color: root.color
        font.family: AppTheme.fontFamily
        font.pixelSize: root.namePixelSize
        font.weight: root.nameWeight
    }
    FigureText {
        id: figureText

        objectName: root.figureObjectName
        anchors.verticalCenter: parent.verticalCenter
        x: root.alignment === Qt.AlignJustify ? root.width - width
                                              : nameText.x + (root.nameShown ? nameText.contentWidth + root.spacing : 0)
        width: Math.min(implicitWidth, root.width)
        minimumPixelSize: root.minimumPixelSize
        text: root.figure
        color: root.figureColor
        font.pixelSize: root.pixelSize
    }
}
