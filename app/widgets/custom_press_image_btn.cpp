/*
 * Turns a held touch on an image button into repeated press() signals and a closing release().
 * touchDown() starts the repeat timer. Lifting, cancelling, sliding off, an over-time event, an
 * inactive window or an app state other than resumed all lead to end(), which stops it.
 */
#include "custom_press_image_btn.h"

namespace app {

CustomPressImageBtnState::CustomPressImageBtnState(QObject *parent)
    : CustomPressImageBtnState(PeriodicTimer::create(), parent)
{
}

CustomPressImageBtnState::CustomPressImageBtnState(std::unique_ptr<PeriodicTimer> timer, QObject *parent)
    : QObject(parent)
    , m_timer(std::move(timer))
{
    m_overTimeToken = EventBus::subscribe<OverTimeEvent>([this](const OverTimeEvent &event) { onOverTime(event); });
    toolkit::Lifecycle::instance().addObserver(this);
}

CustomPressImageBtnState::~CustomPressImageBtnState()
{
    // Both registrations refer to this object, so they are removed first and no event can arrive
    // during the rest of the teardown.
    EventBus::unsubscribe(m_overTimeToken);
    toolkit::Lifecycle::instance().removeObserver(this);
    // Destroyed while held (the panel rebuilt, the page closed): the speed input must not stay
    // where the press left it.
    if (m_pressed)
        end();
    else
        m_timer->stop();
}

void CustomPressImageBtnState::setAsset(const QString &asset)
{
    if (m_asset == asset)
        return;
    m_asset = asset;
    Q_EMIT assetChanged();
}

// An asset with a scheme is used unchanged. Otherwise "images/a.png" and "/images/a.png" both
// become "qrc:/images/a.png", as one leading slash is dropped.
QUrl CustomPressImageBtnState::source() const
{
    if (m_asset.isEmpty())
        return {};
    const QUrl url(m_asset);
    if (!url.scheme().isEmpty())
        return url;
    return QUrl(QStringLiteral("qrc:/") + (m_asset.startsWith(QLatin1Char('/')) ? m_asset.mid(1) : m_asset));
}

void CustomPressImageBtnState::setWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    Q_EMIT sizeChanged();
}

void CustomPressImageBtnState::setHeight(qreal height)
{
    if (qFuzzyCompare(m_height, height))
        return;
    m_height = height;
    Q_EMIT sizeChanged();
}

void CustomPressImageBtnState::setWindowActive(bool active)
{
    if (m_windowActive == active)
        return;
    m_windowActive = active;
    Q_EMIT windowActiveChanged();
    if (!active)
        touchCancel();
}

void CustomPressImageBtnState::touchDown()
{
    // press() is emitted only from the timer callback, while m_pressed keeps pressedChanged() to
    // one signal per hold.
    m_timer->start(kRepeat, [this] { Q_EMIT press(); });
    if (!m_pressed) {
        m_pressed = true;
        Q_EMIT pressedChanged();
    }
}

void CustomPressImageBtnState::touchMove(QPointF position)
{
    // The button's rectangle, with its origin at the top left, is widened by kSlack on each side,
    // so a small drift keeps the press. Once ended by sliding off, the press does not resume when
    // the finger returns; that takes a new touchDown().
    const bool outside = position.x() < -kSlack || position.x() > m_width + kSlack || position.y() < -kSlack
                         || position.y() > m_height + kSlack;
    if (outside)
        end();
}

void CustomPressImageBtnState::touchUp()
{
    end();
}

void CustomPressImageBtnState::touchCancel()
{
    end();
}

void CustomPressImageBtnState::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    // Inactive, in the background or hidden: no finger can be holding the button any more.
    if (state != toolkit::AppLifecycleState::Resumed)
        touchCancel();
}

void CustomPressImageBtnState::onOverTime(const OverTimeEvent &)
{
    end();
}

// The timer stops before release() goes out, so a repeat cannot follow it. release() is emitted
// even when nothing was pressed, for example on each further move outside, so receivers must
// accept repeats.
void CustomPressImageBtnState::end()
{
    m_timer->stop();
    if (m_pressed) {
        m_pressed = false;
        Q_EMIT pressedChanged();
    }
    Q_EMIT release();
}

} // namespace app
