// Shows the map view's demo scene in a window, with the real map view. With `--shot <file.png>`
// it saves the window after an animated move and exits (works offscreen).
#include "demo_icons.h"
#include "map_view/native/map_view_plugin.h"
#include "toolkit/binding.h"
#include "toolkit/plugin_registry.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

// Registers the map plugin, loads the demo scene into a phone-sized window and starts a move in
// it. The plugin is registered before the scene is loaded, and the scene must be loaded before its
// root object can be called. With `--shot` a timer saves the window and ends the event loop;
// otherwise it runs until the window is closed.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    auto &binding = toolkit::Binding::ensureInitialized();
    toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"), &binding.platformMessenger());
    MapViewPlugin::registerWithRegistrar(&registrar);

    QQuickView view(binding.qmlEngine(), nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(390, 844);
    QVariantList icons;
    for (const QByteArray &png : map_demo::demoIcons(view.effectiveDevicePixelRatio()))
        icons.append(png);
    // Initial properties reach the root object while it is being created, so they have to be set
    // before `setSource`.
    view.setInitialProperties({{QStringLiteral("pngIcons"), icons}});
    view.setSource(QUrl::fromLocalFile(QStringLiteral(MAP_DEMO_QML)));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    QMetaObject::invokeMethod(view.rootObject(), "moveTo", Q_ARG(QVariant, true), Q_ARG(QVariant, 15),
                              Q_ARG(QVariant, 0));

    const QStringList args = app.arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--shot"));
    // `indexOf` gives -1 when the option is absent, and index 0 is the program's own path. A
    // trailing `--shot` with no file name is ignored.
    if (shot > 0 && shot + 1 < args.size()) {
        // The lambda holds references to `view`, `args` and `shot`, which stay alive because
        // `exec` below returns before `main` does.
        QTimer::singleShot(1500, &app, [&] {
            view.grabWindow().save(args[shot + 1]);
            app.quit();
        });
    }
    return app.exec();
}
