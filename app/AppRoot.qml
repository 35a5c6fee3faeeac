// No "pragma ComponentBehavior: Bound" here: Qt 6.4's Loader refuses a bound inline component.
import QtQuick
import PageKit
import App

// The app root: the text-scale cap around the navigator, which shows the pages, dialogs and
// sheets, the loading overlay above them and the toasts above everything. The overlay and the
// toast layer are made when they are first asked for, not before the first page; once made they
// stay.
MaxScaleTextWidget {
    id: root
    maxScale: 1

    NavigatorHost {
        anchors.fill: parent
        loadingOverlay: Loader {
            id: overlay

            objectName: "loadingOverlayLoader"
            active: false
            sourceComponent: LoadingOverlay {}

            Connections {
                target: OverlayState
                enabled: !overlay.active
                function onLoadingVisibleChanged() {
                    overlay.active = true;
                }
            }
        }
        toastLayer: Loader {
            id: toasts

            objectName: "toastLayerLoader"
            active: false
            sourceComponent: ToastLayer {}

            Connections {
                target: OverlayState
                enabled: !toasts.active
                function onToastVisibleChanged() {
                    toasts.active = true;
                }
            }
        }
    }
}
