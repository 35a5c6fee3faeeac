#include "utils/notify_util.h"

#include "toolkit/plugin_module.h"
#include "utils/notify_player.h"

#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(NotifyLog, "app.notify")

namespace app {

namespace {

/// The player's module: loaded at the first init, once, and never unloaded (the player lives in it).
struct Module
{
    QString pathForTesting;
    bool tried = false;
    const notify_player::Api *api = nullptr;
};

Module &loadedModule()
{
    // Never destroyed, as the player in the module is not.
    static Module *instance = new Module;
    return *instance;
}

/// The module's file: where the host's plugin modules lie, "<executable's folder>/plugins".
QString modulePath()
{
    const Module &current = loadedModule();
    if (!current.pathForTesting.isEmpty())
        return current.pathForTesting;
    return toolkit::PluginModule{QStringLiteral("notify_player_module"), {}, {}}.path();
}

/// The module's functions, loading it at the first call; null when it cannot be loaded (said once).
const notify_player::Api *playerModule()
{
    Module &current = loadedModule();
    if (current.tried)
        return current.api;
    current.tried = true;
    const QString path = modulePath();
    QLibrary library(path); // the library stays loaded when this object goes
    if (!library.load()) {
        qCInfo(NotifyLog).noquote() << "the sound player stays closed: its module could not be loaded:"
                                    << library.errorString();
        return nullptr;
    }
    const auto entry = reinterpret_cast<notify_player::Entry>(
        library.resolve(QT_STRINGIFY(BOOTVANE_NOTIFY_PLAYER_ENTRY)));
    if (!entry) {
        qCInfo(NotifyLog).noquote() << "the sound player stays closed: its module" << path << "has no entry";
        return nullptr;
    }
    current.api = entry();
    return current.api;
}

void openPlayer(notify_player::Output output)
{
    if (const notify_player::Api *api = playerModule())
        api->open(output);
}

} // namespace

void NotifyUtil::init()
{
    openPlayer(notify_player::Output::Default);
}

void NotifyUtil::initWithoutDeviceForTesting()
{
    openPlayer(notify_player::Output::None);
}

bool NotifyUtil::isPlayerOpen()
{
    const Module &current = loadedModule();
    return current.api && current.api->isOpen();
}

void NotifyUtil::resetForTesting()
{
    if (const notify_player::Api *api = loadedModule().api)
        api->close();
}

void NotifyUtil::setModulePathForTesting(const QString &path)
{
    resetForTesting();
    Module &current = loadedModule();
    current.pathForTesting = path;
    current.tried = false;
    current.api = nullptr;
}

} // namespace app
