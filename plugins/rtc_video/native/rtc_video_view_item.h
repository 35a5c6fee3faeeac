#pragma once

#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QTimer>

namespace plugins::rtc_video {

/// A remote video view: once a room member is bound and in the room it plays a generated test
/// pattern at 15 frames per second (colour bars, a bar crossing once a second, the user id, the
/// camera name, a frame counter and the clock); otherwise a grey "no signal" card.
class RtcVideoViewItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    /// `cameraName` is what the app passed at creation ("cameraName"), shown on the pattern.
    RtcVideoViewItem(int viewId, QString cameraName, QQuickItem *parent = nullptr);

    [[nodiscard]] int viewId() const { return m_viewId; }
    [[nodiscard]] QString boundUser() const { return m_user; }
    [[nodiscard]] bool isPlaying() const { return m_playing; }
    [[nodiscard]] quint64 frameCount() const { return m_frames; }

    void bind(const QString &userId);
    /// Plays while a user is bound and present in the room.
    void setPresent(bool present);

    void paint(QPainter *painter) override;

private:
    void updatePlaying();

    int m_viewId;
    QString m_cameraName;
    QString m_user;
    bool m_present = false;
    bool m_playing = false;
    quint64 m_frames = 0;
    QTimer m_tick;
    QElapsedTimer m_clock;
};

} // namespace plugins::rtc_video
