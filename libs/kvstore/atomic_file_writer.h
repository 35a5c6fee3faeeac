#pragma once

#include <QByteArray>
#include <QString>

namespace kvstore {

/// Replaces a file's content atomically: the bytes go to an owner-only temporary file in the
/// same folder, which is synced and then renamed over the target, so a reader (or a restart
/// after a crash) sees either the old content or the new one, never a mix.
class AtomicFileWriter
{
public:
    /// Signature of the rename step (POSIX rename semantics: 0 on success, -1 and errno set).
    using RenameFunction = int (*)(const char *from, const char *to);

    /// Writes `data` to `path`; on failure the target is left as it was, no temporary file is
    /// left behind and `errorString` (when given) says why.
    static bool write(const QString &path, const QByteArray &data, QString *errorString = nullptr);

    /// Prefix of the temporary files written next to `path`; leftovers of a crash carry it.
    static QString temporaryPrefix(const QString &path);

    /// Replaces the rename step (nullptr restores the real one). Tests use it to inject a
    /// failing rename or to look at the temporary file before it is renamed.
    static void setRenameFunctionForTesting(RenameFunction function);
};

} // namespace kvstore
