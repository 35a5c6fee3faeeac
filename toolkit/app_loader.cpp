/*
 * Finds the app's shared library, loads it and calls its entry function, turning each failure into
 * a message in the Result.
 */
#include "app_loader.h"

#include "host_identity.h"
#include "logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace toolkit {

QString AppLoader::defaultLibraryPath()
{
    const QByteArray fromEnv = hostSetting("APP_LIBRARY");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libApp.so"));
}

AppLoader::Result AppLoader::loadAndRun(const QString &path)
{
    // Checked before loading so that an absent file gets its own message instead of the loader's
    // general one.
    if (!QFileInfo::exists(path))
        return {false, QStringLiteral("the app library is missing: %1").arg(path)};
    auto *library = new QLibrary(path); // never unloaded: the app runs until the process ends
    // Makes the library's symbols available to libraries loaded after it.
    library->setLoadHints(QLibrary::ExportExternalSymbolsHint);
    if (!library->load()) {
        // The text is fetched before the object that holds it is deleted.
        const QString error = library->errorString();
        delete library;
        return {false, QStringLiteral("the app library could not be loaded: %1").arg(error)};
    }
    const QByteArray symbol = hostIdentity().entrySymbol;
    auto entry = reinterpret_cast<Entry>(library->resolve(symbol.constData()));
    if (!entry) {
        return {false,
                QStringLiteral("the app library %1 has no entry symbol %2").arg(path, QString::fromLatin1(symbol))};
    }
    qCInfo(EngineLog) << "running the app entry of" << path;
    const int status = entry();
    // Only zero counts as success; an entry returning 3 yields "the app entry failed with status
    // 3", and the library stays loaded.
    if (status != 0)
        return {false, QStringLiteral("the app entry failed with status %1").arg(status)};
    return {true, {}};
}

} // namespace toolkit
