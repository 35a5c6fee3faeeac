#pragma once

#include "periodic_timer.h"
#include "toolkit/lifecycle.h"
#include "utils/event_bus.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <memory>

namespace app {

/// The press-and-hold drive button (the view is CustomPressImageBtn.qml): while held it emits
/// press() every 10 ms, the first 10 ms after the touch; release() ends the press. The panels
/// set their speed input to ±1 on press() and to 0 on release(), which may come more than once
/// for one press and also without one.
///
/// A press ends, with release(), on touch up, on a cancelled touch, on every move more than 10
/// beyond any edge (moving back inside does not resume it), on an OverTimeEvent (every live
/// button, pressed or not), and because a held button must never leave the vehicle driving:
/// when the app leaves the resumed state, when the window loses activation, and when the button
/// is destroyed while pressed.
class CustomPressImageBtnState : public QObject, public toolkit::LifecycleObserver
{
    Q_OBJECT
    QML_ELEMENT
    /// The SVG drawn, as the panels give it ("assets/svg/direc_forward.svg").
    Q_PROPERTY(QString asset READ asset WRITE setAsset NOTIFY assetChanged)
    /// The picture's URL: a bare path is a resource of the app.
    Q_PROPERTY(QUrl source READ source NOTIFY assetChanged)
    /// The button's size, which the touch bounds are measured from.
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY sizeChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY sizeChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    /// The colour the picture takes: the theme's primary colour while pressed.
    Q_PROPERTY(QColor tint READ tint NOTIFY pressedChanged)
    /// Whether the button's window is the active one; the view binds it.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
public:
    static constexpr auto kRepeat = std::chrono::milliseconds(10);
    /// How far beyond an edge a finger may slide before the press ends.
    static constexpr qreal kSlack = 10;
    static constexpr QRgb kPressedTint = 0xff0855f2;
    static constexpr QRgb kIdleTint = 0xff103684;

    explicit CustomPressImageBtnState(QObject *parent = nullptr);
    /// With the timer that repeats press() (tests drive their own).
    explicit CustomPressImageBtnState(std::unique_ptr<PeriodicTimer> timer, QObject *parent = nullptr);
    /// Ends a press still held (release()) and unsubscribes.
    ~CustomPressImageBtnState() override;

    [[nodiscard]] QString asset() const { return m_asset; }
    void setAsset(const QString &asset);
    [[nodiscard]] QUrl source() const;
    [[nodiscard]] qreal width() const { return m_width; }
    void setWidth(qreal width);
    [[nodiscard]] qreal height() const { return m_height; }
    void setHeight(qreal height);
    [[nodiscard]] bool pressed() const { return m_pressed; }
    [[nodiscard]] QColor tint() const { return QColor::fromRgba(m_pressed ? kPressedTint : kIdleTint); }
    [[nodiscard]] bool windowActive() const { return m_windowActive; }
    void setWindowActive(bool active);

    /// A finger touches the button.
    Q_INVOKABLE void touchDown();
    /// The finger is at `position`, relative to the button's top-left corner.
    Q_INVOKABLE void touchMove(QPointF position);
    /// The finger lifts (a tap or the end of a pan).
    Q_INVOKABLE void touchUp();
    /// The touch was cancelled or taken by another handler.
    Q_INVOKABLE void touchCancel();

    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) override;

Q_SIGNALS:
    void press();
    void release();
    void pressedChanged();
    void assetChanged();
    void sizeChanged();
    void windowActiveChanged();

private:
    /// Stops the repetition, shows the button unpressed and emits release().
    void end();
    void onOverTime(const OverTimeEvent &event);

    std::unique_ptr<PeriodicTimer> m_timer;
    EventBus::Token m_overTimeToken = 0;
    QString m_asset;
    qreal m_width = 0;
    qreal m_height = 0;
    bool m_pressed = false;
    bool m_windowActive = true;
};

} // namespace app
