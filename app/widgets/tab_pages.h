#pragma once

class QQuickItem;

namespace pagekit {
class View;
}

namespace app {

/// Builds the item of a home's tab page `view` (once) in the engine of `holder` and places it
/// there; returns the item, or null when there is no view or engine.
QQuickItem *mountTabPage(pagekit::View *view, QQuickItem *holder);

} // namespace app
