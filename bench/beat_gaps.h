#pragma once

// How long the UI thread stays away from its event loop: a timer beats every millisecond and the
// longest gap between two beats is kept (until the frames that show the work have been drawn).
#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace bench {

/// Beats every millisecond and keeps the longest gap between two beats.
class BeatGaps
{
public:
    BeatGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    /// The longest block in ms: the longest gap less the beat itself.
    double stop()
    {
        m_timer.stop();
        return std::max<double>(0, double(m_longest) / 1e6 - 1);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

/// Asks `window` for `frames` frames in turn and waits for each to be shown (2 s at the most).
inline void awaitFrames(QQuickWindow *window, int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->requestUpdate();
        (void)swapped.wait(2000);
    }
}

} // namespace bench
