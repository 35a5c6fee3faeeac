/*
 * Drives two endless loops and loads the pictures that each frame is built from. initState()
 * starts the loops and queues the loading, setRunning() pauses and resumes them, and dispose()
 * stops them. painter() bundles the current loop values and pictures into a CarPainter for one
 * frame.
 */
#include "car_loading_state.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(CarLoadingLog, "app.widgets.carloading")

namespace app {

namespace {

void setUpLoop(QVariantAnimation &animation, std::chrono::milliseconds period)
{
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(int(period.count()));
    animation.setLoopCount(-1); // repeats from 0 to 1, never reversing
}

qreal valueOf(const QVariantAnimation &animation)
{
    const QVariant value = animation.currentValue();
    // Without a current value the loop counts as being at its start.
    return value.isValid() ? value.toReal() : 0.0;
}

} // namespace

CarLoadingState::CarLoadingState(QObject *parent)
    : QObject(parent)
{
    setUpLoop(m_motion, kMotionPeriod);
    setUpLoop(m_background, kBackgroundPeriod);
    // Only the motion loop asks for repaints; the background's value is picked up in the same
    // frame, when painter() reads both.
    connect(&m_motion, &QVariantAnimation::valueChanged, this, &CarLoadingState::motionTick);
}

CarLoadingState::~CarLoadingState()
{
    dispose();
}

void CarLoadingState::initState()
{
    // Queued so that reading and decoding wait for the event loop instead of holding up the
    // caller.
    QMetaObject::invokeMethod(this, &CarLoadingState::loadPictures, Qt::QueuedConnection);
    m_disposed = false;
    m_motion.start();
    m_background.start();
}

void CarLoadingState::dispose()
{
    // The flag makes setRunning() do nothing; without it a later call would start the stopped
    // loops again. initState() clears it.
    m_disposed = true;
    m_motion.stop();
    m_background.stop();
}

void CarLoadingState::setRunning(bool running)
{
    if (m_disposed)
        return;
    // A paused loop resumes where it was, while a stopped one starts again from 0.
    for (QVariantAnimation *animation : {&m_motion, &m_background}) {
        if (running && animation->state() == QAbstractAnimation::Paused)
            animation->resume();
        else if (running && animation->state() == QAbstractAnimation::Stopped)
            animation->start();
        else if (!running && animation->state() == QAbstractAnimation::Running)
            animation->pause();
    }
}

bool CarLoadingState::isRunning() const
{
    return m_motion.state() == QAbstractAnimation::Running;
}

qreal CarLoadingState::motionValue() const
{
    return valueOf(m_motion);
}

qreal CarLoadingState::backgroundValue() const
{
    return valueOf(m_background);
}

CarPainter CarLoadingState::painter() const
{
    // Copying a QImage shares its pixels, so building a painter for each frame is cheap. Mind the
    // argument order: shadow before background, wheel last.
    return CarPainter(motionValue(), backgroundValue(), m_body, m_shadow, m_backgroundImage, CarPainter::kDefaultScale,
                      CarPainter::kDefaultScale, m_wheel);
}

void CarLoadingState::loadPictures()
{
    // Read all four files first, then decode and store them in the same order; the shadow comes
    // last, so the view appears only once everything is in.
    std::array<QByteArray, kAssets.size()> bytes;
    for (std::size_t i = 0; i < kAssets.size(); ++i) {
        QFile file(QString::fromLatin1(kAssets[i]));
        if (file.open(QIODevice::ReadOnly))
            bytes[i] = file.readAll();
        else
            qCWarning(CarLoadingLog) << "cannot read" << kAssets[i];
    }
    // Must match the order of kAssets, since both are indexed by the same number.
    QImage *targets[] = {&m_body, &m_wheel, &m_backgroundImage, &m_shadow};
    for (std::size_t i = 0; i < kAssets.size(); ++i) {
        QImage image = QImage::fromData(bytes[i]);
        // A file that could not be read left its bytes empty and has been logged already, so only
        // real decoding failures are reported here.
        if (image.isNull() && !bytes[i].isEmpty())
            qCWarning(CarLoadingLog) << "cannot decode" << kAssets[i];
        *targets[i] = std::move(image);
    }
    // Sent after failures too, so receivers still need isReady() to know whether to draw.
    Q_EMIT picturesChanged();
}

} // namespace app
