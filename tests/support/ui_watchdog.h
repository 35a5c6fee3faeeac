#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QTimer;

/// Watches the thread it is made on (the UI thread) for blocks: a timer there stamps a beat
/// every kBeatMs, and a watcher thread of its own records each gap between beats longer than the
/// limit, with the step that was current when the gap began (setStep). A gap still open when
/// the watchdog goes, or when stalls() is read, counts too; the watcher also prints a line the
/// moment a gap passes the limit, so a block that never ends still names its step in the log.
///
/// A gap counts the time the UI thread was away from its event loop: running or waiting in a
/// call. The time it stood ready while other processes had the processors (the kernel's
/// run-queue time of the thread, /proc/self/task/<tid>/schedstat) is left out, so a loaded
/// machine running many tests at once does not make a block of the app's own out of ordinary
/// work. Where the kernel keeps no such time, the whole gap counts.
class UiWatchdog : public QObject
{
public:
    static constexpr int kBeatMs = 50;

    struct Stall
    {
        QString step;
        qint64 ms = 0;
    };

    explicit UiWatchdog(std::chrono::milliseconds limit = std::chrono::milliseconds(1000));
    ~UiWatchdog() override;
    UiWatchdog(const UiWatchdog &) = delete;
    UiWatchdog &operator=(const UiWatchdog &) = delete;

    /// Names what the UI thread does from now on (a page, a step of a walk).
    void setStep(const QString &step);
    [[nodiscard]] QString step() const;

    /// The stalls over the limit so far, oldest first (an open one with its length up to now).
    [[nodiscard]] QList<Stall> stalls() const;
    /// One line per stall, "<ms> ms in <step>".
    [[nodiscard]] QStringList stallLines() const;

private:
    void beat();
    void watch();
    static qint64 nowMs();
    /// How long the UI thread has stood ready without a processor since it started, in ms; -1
    /// where the kernel does not tell.
    [[nodiscard]] qint64 readyMs() const;
    /// The length of a gap from the last beat to `now`, less the time the thread stood ready.
    [[nodiscard]] qint64 awayMs(qint64 now, qint64 readyNow) const;

    const qint64 m_limitMs;
    QTimer *m_timer = nullptr;
    const int m_uiThread; // the kernel's id of the UI thread
    std::atomic<qint64> m_lastBeat;
    std::atomic<qint64> m_readyAtBeat; // readyMs() at the last beat
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    QString m_step;
    QString m_stepAtBeat;    // the step of the last beat: what the UI thread was in when it stopped
    bool m_reported = false; // the open gap has been printed
    QList<Stall> m_stalls;
    std::thread m_watcher;
};
