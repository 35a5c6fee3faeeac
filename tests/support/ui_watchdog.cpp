/*
 * Measures from two sides how long a thread stays away from its event loop. A timer on that thread
 * runs beat(), which closes the current gap and stores it if it is over the limit, while watch()
 * on a second thread only prints a gap that is still open. Both compare against the atomics of the
 * last beat; step names, stalls and flags are shared under m_mutex.
 */
#include "ui_watchdog.h"

#include <QTimer>

#include <cstdio>

#include <unistd.h>

UiWatchdog::UiWatchdog(std::chrono::milliseconds limit)
    : m_limitMs(limit.count())
    , m_uiThread(int(::gettid()))
    , m_lastBeat(nowMs())
    , m_readyAtBeat(readyMs())
{
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kBeatMs);
    connect(m_timer, &QTimer::timeout, this, &UiWatchdog::beat);
    m_timer->start();
    // Started last, because watch() reads the beat values and flags at once.
    m_watcher = std::thread([this] { watch(); });
}

UiWatchdog::~UiWatchdog()
{
    beat(); // a gap open up to now is recorded as it stands
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // The mutex is free again here: watch() must retake it to see m_stopping and return.
    m_watcher.join();
}

qint64 UiWatchdog::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 UiWatchdog::readyMs() const
{
    // "<ns on a processor> <ns waiting on a run queue> <time slices>"
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", m_uiThread);
    std::FILE *file = std::fopen(path, "r");
    if (!file)
        return -1;
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    return read == 2 ? qint64(waiting / 1000000) : -1;
}

qint64 UiWatchdog::awayMs(qint64 now, qint64 readyNow) const
{
    const qint64 gap = now - m_lastBeat.load();
    const qint64 readyBefore = m_readyAtBeat.load();
    // Without two usable readings in rising order nothing can be subtracted.
    if (readyNow < 0 || readyBefore < 0 || readyNow < readyBefore)
        return gap;
    // With a gap of 1200 ms and a ready time risen from 300 to 500, 1000 ms count, which is not
    // over a limit of 1000.
    return gap - (readyNow - readyBefore);
}

void UiWatchdog::setStep(const QString &step)
{
    // Called before the lock is taken, since beat() locks the same non-recursive mutex.
    beat(); // whatever ran before belongs to the step before
    std::lock_guard lock(m_mutex);
    m_step = step;
    m_stepAtBeat = step;
}

QString UiWatchdog::step() const
{
    std::lock_guard lock(m_mutex);
    return m_step;
}

void UiWatchdog::beat()
{
    const qint64 now = nowMs();
    const qint64 ready = readyMs();
    const qint64 gap = awayMs(now, ready);
    m_lastBeat = now;
    m_readyAtBeat = ready;
    std::lock_guard lock(m_mutex);
    if (gap > m_limitMs) {
        m_stalls.append({m_stepAtBeat, gap});
        std::fprintf(stderr, "UiWatchdog: the UI thread was away from its event loop for %lld ms, in %s\n",
                     static_cast<long long>(gap), qPrintable(m_stepAtBeat));
        std::fflush(stderr);
    }
    m_stepAtBeat = m_step;
    m_reported = false;
}

QList<UiWatchdog::Stall> UiWatchdog::stalls() const
{
    std::lock_guard lock(m_mutex);
    QList<Stall> out = m_stalls;
    // An open gap goes only into the returned copy; the next beat() stores it in m_stalls with its
    // final length.
    const qint64 open = awayMs(nowMs(), readyMs());
    if (open > m_limitMs)
        out.append({m_stepAtBeat, open});
    return out;
}

QStringList UiWatchdog::stallLines() const
{
    QStringList out;
    for (const Stall &stall : stalls())
        out.append(QStringLiteral("%1 ms in %2").arg(stall.ms).arg(stall.step));
    return out;
}

void UiWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Releases the mutex while waiting, so beat() and setStep() can run. An early wake-up does
        // no harm, as the gap is simply measured again.
        m_wake.wait_for(lock, std::chrono::milliseconds(kBeatMs / 2));
        const qint64 open = awayMs(nowMs(), readyMs());
        if (open > m_limitMs && !m_reported) {
            m_reported = true;
            std::fprintf(stderr, "UiWatchdog: the UI thread has been away from its event loop for %lld ms, in %s\n",
                         static_cast<long long>(open), qPrintable(m_stepAtBeat));
            std::fflush(stderr);
        }
    }
}
