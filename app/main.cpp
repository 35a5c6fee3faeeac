// The App library's entry: the engine runs app::main once, on the UI thread, through the one
// exported C symbol below.
#include "toolkit/binding.h"

#include <QUrl>

namespace app {

int main()
{
    toolkit::Binding &binding = toolkit::Binding::ensureInitialized();
    QQuickItem *root = binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml")));
    return root ? 0 : 1;
}

} // namespace app

extern "C" Q_DECL_EXPORT int bootvane_app_entry()
{
    return app::main();
}
