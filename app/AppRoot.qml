pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The app root: the text-scale cap around the navigator, which shows the pages, dialogs and
// sheets, the loading overlay above them and the toasts above everything.
MaxScaleTextWidget {
    id: root
    maxScale: 1

    NavigatorHost {
        anchors.fill: parent
        loadingOverlay: LoadingOverlay {}
        toastLayer: ToastLayer {}
    }
}
