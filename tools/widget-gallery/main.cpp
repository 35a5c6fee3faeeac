// The component gallery with the running app clock: every section (or those named on the
// command line) on one scrollable page, in a phone-sized window. With BOOTVANE_SCREENSHOT=<file>
// the window is saved to that file once a second.
//
//   widget-gallery [--width <points>] [<Component>...]
#include "gallery.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

// Parses the command line, then starts the clock service, the toolkit and the gallery page, in
// that order. Listing the components and rejecting unknown ones both happen before any service or
// window exists. The chosen names travel from the parser into the page's builder, and an empty
// list goes through unchanged. The exit status is 2 for an unknown component, 1 when the root QML
// does not start, and otherwise the event loop's own.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("widget-gallery"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Bootvane widget gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the app's view components with the running clock."));
    parser.addHelpOption();
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Window width in points (default 375)."),
                                   QStringLiteral("points"), QStringLiteral("375"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Prints the components and exits."));
    parser.addOption(width);
    parser.addOption(list);
    parser.addPositionalArgument(QStringLiteral("components"), QStringLiteral("Sections to show (default: all)."));
    // Handles `--help` and malformed options itself by ending the process, so the code below sees
    // only options that parsed.
    parser.process(application);

    if (parser.isSet(list)) {
        QTextStream out(stdout);
        for (const gallery::Section &section : gallery::sections())
            out << section.component << '\n';
        return 0;
    }
    const QStringList components = parser.positionalArguments();
    for (const QString &component : components) {
        // An empty `source` marks a name without a section. One unknown name stops the run, even
        // if the others are known.
        if (gallery::section(component).source.isEmpty()) {
            QTextStream(stderr) << "widget-gallery: no section for " << component << " (--list shows them)\n";
            return 2;
        }
    }

    auto clock = std::make_unique<app::TimeCenterService>();
    // Initialised while this function still owns it: the move below hands the clock to the
    // container and leaves `clock` null.
    clock->init();
    pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock), pagekit::Container::Scope::Permanent);

    auto &binding = toolkit::Binding::ensureInitialized();
    gallery::registerPlatformViews();
    // Without `--width` the parser supplies 375, which gives a 375 × 812 window.
    binding.setWindowSize(QSize(parser.value(width).toInt(), 812));
    if (!binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/Gallery/GalleryRoot.qml"))))
        return 1;
    pagekit::Navigator::instance().offAll(
        [components] { return std::make_unique<gallery::GalleryHostView>(components); }, {},
        pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    const int status = QGuiApplication::exec();
    // Clears the navigator after the event loop has ended but while `application` still exists,
    // since locals are destroyed only on return.
    pagekit::Navigator::instance().reset();
    return status;
}
