import QtQuick
import PageKit
import App

// The window of tools/widget-gallery: the navigator with the app's overlay layers, as the app
// root has them.
Item {
    NavigatorHost {
        anchors.fill: parent
        loadingOverlay: LoadingOverlay {}
        toastLayer: ToastLayer {}
    }
}
