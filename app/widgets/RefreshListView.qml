// A list that refreshes when pulled down past its first row and loads more when pulled up past
// its last row. Pages give it a model and a delegate like any ListView and answer
// refreshRequested / loadMoreRequested by starting a load. With the controller's `loads` given,
// the indicator stays until that load has ended, then shows done or failed; a page without them
// ends the work with finishRefresh() / finishLoad(noMore) (or failRefresh() / failLoad()). The
// header and footer look is the app's default (RefreshListState).
pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

ListView {
    id: root

    /// Pulling down refreshes.
    property bool refreshEnabled: true
    /// Pulling up loads more (never while the list is empty).
    property bool loadMoreEnabled: true
    /// Shown in place of the rows while the list has none; it can still be pulled down.
    property Component emptyDelegate: null
    /// Free space above the first row and below the last one. (Use these rather than a header
    /// or footer component: the list cannot create those for a type declared in QML here, and
    /// says "QQmlComponent: Component is not ready" each time it tries.)
    property real leadingSpace: 0
    property real trailingSpace: 0
    /// The loads of the page's controller (ListLoads): a pull or a load-more ends with the load it
    /// started. Null: the page ends them itself.
    property ListLoads loads: null
    /// Which list of `loads` this one shows (a controller with one list per tab names them).
    property int loadKey: 0
    readonly property RefreshListState refreshState: listState

    signal refreshRequested()
    signal loadMoreRequested()

    function finishRefresh() { listState.finishRefresh(true); }
    function failRefresh() { listState.finishRefresh(false); }
    function finishLoad(noMore: bool) { listState.finishLoad(noMore, true); }
    function failLoad() { listState.finishLoad(false, false); }
    function resetFooter() { listState.resetFooter(); }

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragAndOvershootBounds
    topMargin: (listState.headerHeld ? listState.headerExtent : 0) + root.leadingSpace
    bottomMargin: (listState.footerHeld ? listState.footerExtent : 0) + root.trailingSpace

    onVerticalOvershootChanged: {
        if (root.dragging)
            listState.drag(root.verticalOvershoot);
    }
    onDraggingChanged: {
        if (!root.dragging)
            listState.release();
    }

    RefreshListState {
        id: listState

        refreshEnabled: root.refreshEnabled
        loadMoreEnabled: root.loadMoreEnabled && root.count > 0
        loads: root.loads
        loadKey: root.loadKey
        onRefreshRequested: root.refreshRequested()
        onLoadMoreRequested: root.loadMoreRequested()
        // An indicator that gives its place back lets the list settle inside its rows again.
        onHeaderStateChanged: {
            if (!listState.headerHeld && !root.dragging)
                root.returnToBounds();
        }
        onFooterStateChanged: {
            if (!listState.footerHeld && !root.dragging)
                root.returnToBounds();
        }
    }

    // The empty view and the indicators span the list's whole width, its side margins too (the
    // left edge of the list is at contentX in its content).
    Loader {
        objectName: "refreshEmpty"
        parent: root.contentItem
        x: root.contentX
        y: root.originY
        width: root.width
        height: root.height
        active: root.count === 0 && root.emptyDelegate !== null
        sourceComponent: root.emptyDelegate
    }

    Item {
        id: header

        objectName: "refreshHeader"
        // Inside the content, so that the indicator moves with the rows.
        parent: root.contentItem
        x: root.contentX
        y: root.originY - header.height
        width: root.width
        height: listState.headerExtent
        visible: listState.headerShown

        Column {
            anchors.centerIn: parent
            width: parent.width

            Text {
                objectName: "refreshHeaderText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: listState.headerText
                color: listState.headerTextColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 14 * ScreenAdapter.scaleText
            }
            Text {
                objectName: "refreshHeaderMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: listState.headerMessageVisible
                text: listState.headerMessage
                color: listState.headerMessageColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 12 * ScreenAdapter.scaleText
            }
        }
    }

    Item {
        id: footer

        objectName: "refreshFooter"
        parent: root.contentItem
        x: root.contentX
        y: root.originY + Math.max(root.contentHeight, 0)
        width: root.width
        height: listState.footerExtent
        visible: listState.footerShown

        Column {
            anchors.centerIn: parent
            width: parent.width

            Text {
                objectName: "refreshFooterText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: listState.footerText
                color: listState.footerTextColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 14 * ScreenAdapter.scaleText
            }
            Text {
                objectName: "refreshFooterMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: listState.footerMessageVisible
                text: listState.footerMessage
                color: listState.footerMessageColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 12 * ScreenAdapter.scaleText
            }
        }
    }
}
