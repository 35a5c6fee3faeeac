/*
 * Replaces a file by way of a temporary sibling. The first step that fails fills an error text,
 * which skips the later steps except the close and has the temporary file removed. Syncing before
 * the rename matters: otherwise a crash could leave the target name on data that never reached the
 * disk.
 */
#include "atomic_file_writer.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvstore {

namespace {

AtomicFileWriter::RenameFunction g_renameFunction = nullptr;

// Reads errno, so call it right after the failing step, before another call can change it.
QString errnoText(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// Loops because write() may take only part of the data. An interrupted call is repeated; after
// another failure errno still holds the cause for errnoText.
bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString AtomicFileWriter::temporaryPrefix(const QString &path)
{
    return path + QStringLiteral(".tmp-");
}

void AtomicFileWriter::setRenameFunctionForTesting(RenameFunction function)
{
    g_renameFunction = function;
}

bool AtomicFileWriter::write(const QString &path, const QByteArray &data, QString *errorString)
{
    const QByteArray target = QFile::encodeName(path);
    // mkstemp creates the file with mode 0600 before any byte is written.
    QByteArray temp = QFile::encodeName(temporaryPrefix(path)) + "XXXXXX";
    // mkstemp replaces the six X in place, so from here on temp holds the real name that rename
    // and unlink need.
    const int fd = ::mkstemp(temp.data());
    QString error;
    if (fd < 0) {
        error = errnoText("create temporary file");
    } else {
        // mkstemp already gives 0600; state it so that an odd libc cannot widen it.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
            error = errnoText("chmod");
        else if (!writeAll(fd, data))
            error = errnoText("write");
        else if (::fsync(fd) != 0)
            error = errnoText("fsync");
        // The descriptor is closed after a failure too, but an earlier error is kept as the cause.
        if (::close(fd) != 0 && error.isEmpty())
            error = errnoText("close");
        if (error.isEmpty()) {
            const RenameFunction rename = g_renameFunction ? g_renameFunction : &std::rename;
            if (rename(temp.constData(), target.constData()) != 0)
                error = errnoText("rename");
        }
        if (!error.isEmpty())
            ::unlink(temp.constData());
    }
    if (!error.isEmpty()) {
        if (errorString)
            *errorString = error;
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return true;
}

} // namespace kvstore
