#pragma once

// What the page benchmarks measure: the GUI thread's share of each frame and resident memory.
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QObject>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace bench {

/// Resident memory in MiB.
inline double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

/// Times each frame from its update request to the frame swapped, plus `pendingTick`, the work
/// of the tick that caused it.
class FrameTimer : public QObject
{
public:
    explicit FrameTimer(QQuickWindow *window)
        : m_window(window)
    {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_inFrame) {
                frames.append(double(m_frame.nsecsElapsed()) / 1e6 + pendingTick);
                pendingTick = 0;
                m_inFrame = false;
            }
        });
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest) {
            m_frame.start();
            m_inFrame = true;
        }
        return false;
    }
    /// Prints count, mean, 95th percentile, longest and frames over 16.7 ms, then forgets them.
    void print(const QString &what)
    {
        if (frames.isEmpty()) {
            std::printf("%s: no frames\n", qPrintable(what));
            return;
        }
        std::sort(frames.begin(), frames.end());
        double sum = 0;
        for (double t : frames)
            sum += t;
        const auto over = std::count_if(frames.begin(), frames.end(), [](double t) { return t > 16.7; });
        std::printf("%s: %lld frames, mean %.2f ms, 95th %.2f ms, longest %.2f ms, over 16.7 ms: %lld\n",
                    qPrintable(what), qlonglong(frames.size()), sum / frames.size(),
                    frames.at(qsizetype(frames.size() * 0.95)), frames.last(), qlonglong(over));
        frames.clear();
    }
    QList<double> frames;
    double pendingTick = 0;

private:
    QQuickWindow *m_window;
    QElapsedTimer m_frame;
    bool m_inFrame = false;
};

} // namespace bench
