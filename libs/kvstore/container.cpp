/*
 * Keeps a JSON object in memory and mirrors it to a file. Opening creates the folder, removes
 * leftovers of interrupted writes and then loads the file. Later changes touch only m_data and set
 * m_dirty. Both timers, a state change, quitting and the destructor all lead to flush, which
 * clears the flag only after a successful write.
 */
#include "container.h"

#include "atomic_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaMethod>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(KvStoreLog, "kvstore")

namespace kvstore {

Container *Container::open(const QString &name, QObject *parent)
{
    return open(name, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), parent);
}

Container *Container::open(const QString &name, const QString &directory, QObject *parent)
{
    // A failure is only logged: the container still works in memory, and while the folder is
    // missing its flushes fail and are retried.
    if (!QDir().mkpath(directory))
        qCWarning(KvStoreLog) << "cannot create folder" << directory;
    auto *container = new Container(name, QDir(directory).filePath(name + QStringLiteral(".json")), parent);
    container->removeStaleTemporaryFiles();
    container->load();
    return container;
}

Container::Container(const QString &name, const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_name(name)
    , m_filePath(filePath)
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushDelay);
    connect(&m_flushTimer, &QTimer::timeout, this, &Container::flush);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &Container::flush);
    // Owners such as app-lifetime services may never be destroyed; keep what was written anyway.
    if (auto *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &Container::flush);
        // A GUI application may be killed without notice once it is in the background. Found by
        // name, so the store needs no GUI module.
        const QMetaObject *meta = app->metaObject();
        // Without a GUI application the signal is not found, the index is -1 and the connection is
        // skipped.
        const int signal = meta->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
        const int slot = metaObject()->indexOfSlot("onApplicationStateChanged(Qt::ApplicationState)");
        if (signal >= 0 && slot >= 0)
            connect(app, meta->method(signal), this, metaObject()->method(slot));
    }
}

void Container::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        flush();
}

Container::~Container()
{
    flush();
}

// m_data is assigned only after a successful parse, so the early returns leave it empty. They do
// not set m_dirty either, so a corrupt file stays on disk until the first change is flushed.
void Container::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(KvStoreLog).noquote() << "container" << m_name << "unreadable, opening empty:" << file.errorString();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString()
                                                                    : QStringLiteral("not a JSON object");
        qCWarning(KvStoreLog).noquote() << "container" << m_name << "corrupt, opening empty:" << why;
        return;
    }
    m_data = document.object();
}

void Container::removeStaleTemporaryFiles() const
{
    const QFileInfo target(m_filePath);
    // entryList matches bare names, so the folder is cut off the prefix: for "a.json" the filter
    // is "a.json.tmp-*".
    const QString prefix = QFileInfo(AtomicFileWriter::temporaryPrefix(m_filePath)).fileName();
    const QStringList leftovers = target.dir().entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString &leftover : leftovers)
        QFile::remove(target.dir().filePath(leftover));
}

QJsonValue Container::read(const QString &key) const
{
    return m_data.value(key);
}

bool Container::contains(const QString &key) const
{
    return m_data.contains(key);
}

QStringList Container::keys() const
{
    return m_data.keys();
}

void Container::write(const QString &key, const QJsonValue &value)
{
    // Going through remove means that an undefined value for an absent key does not mark the
    // container dirty.
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    m_data.insert(key, value);
    scheduleFlush();
}

void Container::remove(const QString &key)
{
    if (!m_data.contains(key))
        return;
    m_data.remove(key);
    scheduleFlush();
}

void Container::scheduleFlush()
{
    m_dirty = true;
    // Not restarted by later writes, so a steady stream of writes still reaches the file.
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

bool Container::flush()
{
    // This call does the work the timer was waiting for. If it fails, m_dirty stays set and the
    // retry timer takes over.
    m_flushTimer.stop();
    if (!m_dirty)
        return true;
    QString error;
    if (!AtomicFileWriter::write(m_filePath, QJsonDocument(m_data).toJson(QJsonDocument::Compact), &error)) {
        // Only the first failure of a series is logged; the flag also lets the next success report
        // the recovery.
        if (!m_lastFlushFailed)
            qCWarning(KvStoreLog).noquote() << "container" << m_name << "not saved, will retry:" << error;
        m_lastFlushFailed = true;
        scheduleRetry();
        return false;
    }
    if (m_lastFlushFailed)
        qCInfo(KvStoreLog).noquote() << "container" << m_name << "saved again";
    m_lastFlushFailed = false;
    m_dirty = false;
    m_retryTimer.stop();
    m_retryDelay = kFirstRetryDelay;
    return true;
}

void Container::scheduleRetry()
{
    // The waits run 200, 400, 800, 1600, 3200 and 6400 ms, then stay at 10000, since 12800 is cut
    // to the limit. A failed flush caused by a new write also restarts the timer and doubles the
    // next wait.
    m_retryTimer.start(m_retryDelay);
    m_retryDelay = std::min(m_retryDelay * 2, std::chrono::milliseconds(kMaxRetryDelay));
}

} // namespace kvstore
