#pragma once

#include "car_painter.h"

#include <QImage>
#include <QObject>
#include <QVariantAnimation>

#include <array>
#include <chrono>

namespace app {

/// The running state of the loading car: its four pictures (loaded anew for each appearance)
/// and its two endless animations, the car's motion and the scrolling background.
class CarLoadingState : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kMotionPeriod = std::chrono::milliseconds(500);
    static constexpr auto kBackgroundPeriod = std::chrono::milliseconds(3000);
    /// Resource paths of the pictures, in the order they are loaded and stored.
    static constexpr std::array<const char *, 4> kAssets = {
        ":/assets/images/car_body.png",
        ":/assets/images/car_wheel.png",
        ":/assets/images/loading_bg.png",
        ":/assets/images/car_shadow.png",
    };

    explicit CarLoadingState(QObject *parent = nullptr);
    ~CarLoadingState() override;

    /// Starts loading the pictures (finishing later on the event loop) and starts both loops.
    void initState();
    /// Stops both loops for good.
    void dispose();
    /// Pauses or resumes both loops (while the view is hidden or off screen).
    void setRunning(bool running);

    [[nodiscard]] bool isRunning() const;
    /// True once all four pictures are in: the shadow, stored last, is present.
    [[nodiscard]] bool isReady() const { return !m_shadow.isNull(); }
    [[nodiscard]] qreal motionValue() const;
    [[nodiscard]] qreal backgroundValue() const;
    /// The painter for the present frame.
    [[nodiscard]] CarPainter painter() const;

Q_SIGNALS:
    /// Each tick of the motion loop: time to repaint.
    void motionTick();
    /// Pictures were stored.
    void picturesChanged();

private:
    void loadPictures();

    QVariantAnimation m_motion;
    QVariantAnimation m_background;
    bool m_disposed = false;
    QImage m_body;
    QImage m_wheel;
    QImage m_backgroundImage;
    QImage m_shadow;
};

} // namespace app
