import QtQuick
import App

// A figure that is read whole (a rate, a distance, a duration with its unit): in a place narrower
// than the figure at font.pixelSize it is set smaller, down to minimumPixelSize, rather than cut;
// only a figure that does not fit even then ends in "…". Give it the width of its room; a figure
// that fits keeps its size.
Text {
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 10
    elide: Text.ElideRight
    maximumLineCount: 1
    font.family: AppTheme.fontFamily
}
