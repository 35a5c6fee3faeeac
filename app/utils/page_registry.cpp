/*
 * Maps route names to type-erased functions that push a page, build its view or end its
 * controller's registration. The add template captures the view type in these functions and hands
 * them to insert, which checks the name. Later calls look the entry up by route and run the
 * matching function. An unknown route logs a warning and gives an empty result instead of stopping
 * the program.
 */
#include "utils/page_registry.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(PageRegistryLog, "app.pages")

namespace app {

// Built on first use, so pages can register during static initialisation whatever the order of the
// source files.
QList<std::pair<QString, PageRegistry::Entry>> &PageRegistry::entries()
{
    static QList<std::pair<QString, Entry>> all;
    return all;
}

// The pointer refers into the list, so it holds only until the next insert.
const PageRegistry::Entry *PageRegistry::find(const QString &route)
{
    for (const auto &[name, entry] : entries()) {
        if (name == route)
            return &entry;
    }
    qCWarning(PageRegistryLog) << "no page is registered as" << route;
    return nullptr;
}

// Both checks end the program, so a wrong or repeated registration shows up at the first run.
void PageRegistry::insert(const QString &route, Entry entry)
{
    if (route != entry.viewName)
        qFatal("PageRegistry: %s is registered as %s, but a page pushed directly carries its view's name",
               qPrintable(entry.viewName), qPrintable(route));
    if (contains(route))
        qFatal("PageRegistry: %s is registered twice", qPrintable(route));
    entries().append({route, std::move(entry)});
}

// Searches without find, since insert expects a miss for each new route and should not log a
// warning.
bool PageRegistry::contains(const QString &route)
{
    const auto &all = entries();
    return std::any_of(all.begin(), all.end(), [&route](const auto &item) { return item.first == route; });
}

QStringList PageRegistry::routes()
{
    QStringList names;
    for (const auto &item : entries())
        names.append(item.first);
    return names;
}

pagekit::Result PageRegistry::push(Push how, const QString &route, const QVariantMap &arguments,
                                   const pagekit::RouteOptions &options)
{
    const Entry *entry = find(route);
    // A result that is already complete keeps a caller from waiting for a page that never opened.
    return entry ? entry->push(how, arguments, options) : pagekit::Result::completed();
}

pagekit::Result PageRegistry::to(const QString &route, const QVariantMap &arguments,
                                 const pagekit::RouteOptions &options)
{
    return push(Push::To, route, arguments, options);
}

pagekit::Result PageRegistry::toOver(const QString &route, const QVariantMap &arguments,
                                     const pagekit::RouteOptions &options)
{
    return push(Push::Over, route, arguments, options);
}

pagekit::Result PageRegistry::off(const QString &route, const QVariantMap &arguments,
                                  const pagekit::RouteOptions &options)
{
    return push(Push::Off, route, arguments, options);
}

pagekit::Result PageRegistry::offAll(const QString &route, const QVariantMap &arguments,
                                     const pagekit::RouteOptions &options)
{
    return push(Push::OffAll, route, arguments, options);
}

std::unique_ptr<pagekit::View> PageRegistry::makeView(const QString &route)
{
    const Entry *entry = find(route);
    return entry ? entry->make() : nullptr;
}

// False means either an unknown route, which is also logged, or no registration to remove.
bool PageRegistry::removeController(const QString &route)
{
    const Entry *entry = find(route);
    return entry && entry->removeController();
}

bool PageRegistry::withdrawController(const QString &route)
{
    const Entry *entry = find(route);
    return entry && entry->withdrawController();
}

} // namespace app
