// Stands in for the App library: links pagekit (a static QML module) into a shared library that
// the test loads at run time, as the engine loads App.
#include "pagekit/navigator.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PageKitPlugin)

extern "C" Q_DECL_EXPORT int pagekit_fixture_depth()
{
    return pagekit::Navigator::instance().depth();
}
