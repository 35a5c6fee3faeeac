#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqml.h>

#include <chrono>

class QQmlEngine;
class QJSEngine;

namespace app {

/// The app-wide toast and loading overlay: what they show and their fixed style. One toast at
/// a time (a later one replaces the earlier and restarts its time) and one overlay, shown or
/// not; ToastLayer.qml and LoadingOverlay.qml draw them, CommonUtil drives them.
class OverlayState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
    Q_PROPERTY(bool toastVisible READ toastVisible NOTIFY toastVisibleChanged)
    Q_PROPERTY(app::OverlayState::ToastGravity toastGravity READ toastGravity NOTIFY toastChanged)
    Q_PROPERTY(bool loadingVisible READ loadingVisible NOTIFY loadingVisibleChanged)

    // Toast style.
    Q_PROPERTY(QColor toastBackgroundColor READ toastBackgroundColor CONSTANT)
    Q_PROPERTY(QColor toastTextColor READ toastTextColor CONSTANT)
    /// Text size of the toast, in points.
    Q_PROPERTY(int toastFontSize READ toastFontSize CONSTANT)
    /// Distance of a top or bottom toast from that edge of the screen, in points.
    Q_PROPERTY(int toastEdgeMargin READ toastEdgeMargin CONSTANT)
    /// Horizontal and vertical padding of the toast's text, and the toast's corner radius.
    Q_PROPERTY(int toastPaddingH READ toastPaddingH CONSTANT)
    Q_PROPERTY(int toastPaddingV READ toastPaddingV CONSTANT)
    Q_PROPERTY(int toastRadius READ toastRadius CONSTANT)

    // Loading-overlay style: a clear mask that lets touches through, a transparent box.
    /// Smallest side of the box around the indicator, in points.
    Q_PROPERTY(int indicatorSize READ indicatorSize CONSTANT)
    Q_PROPERTY(int loadingRadius READ loadingRadius CONSTANT)
    Q_PROPERTY(QColor loadingBackgroundColor READ loadingBackgroundColor CONSTANT)
    Q_PROPERTY(QColor maskColor READ maskColor CONSTANT)
    /// Fade-in and fade-out time of the overlay, in milliseconds.
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)

public:
    enum class ToastGravity { Center, Top, Bottom };
    Q_ENUM(ToastGravity)

    static constexpr auto kToastDuration = std::chrono::milliseconds(1000);
    static constexpr auto kFadeDuration = std::chrono::milliseconds(200);
    static constexpr QRgb kToastBackground = 0xBB000000;
    static constexpr QRgb kToastText = 0xFFFFFFFF;
    static constexpr int kToastFontSize = 14;
    static constexpr int kToastEdgeMargin = 50;
    static constexpr int kToastPaddingH = 16;
    static constexpr int kToastPaddingV = 10;
    static constexpr int kToastRadius = 8;
    static constexpr int kIndicatorSize = 45;
    static constexpr int kLoadingRadius = 10;

    explicit OverlayState(QObject *parent = nullptr);
    ~OverlayState() override;

    /// The state of this process, the one that the QML layers show.
    static OverlayState &instance();

    /// Shows `message` for kToastDuration, replacing any toast on screen; an empty one is ignored.
    void showToast(const QString &message, ToastGravity gravity = ToastGravity::Center);
    /// Shows the loading overlay; nothing happens when it is showing already.
    void showLoading();
    /// Hides the loading overlay, however often it was shown.
    void dismissLoading();

    [[nodiscard]] QString toastText() const { return m_toastText; }
    [[nodiscard]] bool toastVisible() const { return m_toastVisible; }
    [[nodiscard]] ToastGravity toastGravity() const { return m_toastGravity; }
    [[nodiscard]] bool loadingVisible() const { return m_loadingVisible; }

    [[nodiscard]] static QColor toastBackgroundColor() { return QColor::fromRgba(kToastBackground); }
    [[nodiscard]] static QColor toastTextColor() { return QColor::fromRgba(kToastText); }
    [[nodiscard]] static int toastFontSize() { return kToastFontSize; }
    [[nodiscard]] static int toastEdgeMargin() { return kToastEdgeMargin; }
    [[nodiscard]] static int toastPaddingH() { return kToastPaddingH; }
    [[nodiscard]] static int toastPaddingV() { return kToastPaddingV; }
    [[nodiscard]] static int toastRadius() { return kToastRadius; }
    [[nodiscard]] static int indicatorSize() { return kIndicatorSize; }
    [[nodiscard]] static int loadingRadius() { return kLoadingRadius; }
    [[nodiscard]] static QColor loadingBackgroundColor() { return QColor(Qt::transparent); }
    [[nodiscard]] static QColor maskColor() { return QColor(Qt::transparent); }
    [[nodiscard]] static int fadeDuration() { return int(kFadeDuration.count()); }

    /// The timer that ends the toast (tests).
    [[nodiscard]] const QTimer &toastTimer() const { return m_toastTimer; }

Q_SIGNALS:
    void toastChanged();
    void toastVisibleChanged();
    void loadingVisibleChanged();

private:
    void setToastVisible(bool visible);
    void setLoadingVisible(bool visible);

    QTimer m_toastTimer;
    QString m_toastText;
    ToastGravity m_toastGravity = ToastGravity::Center;
    bool m_toastVisible = false;
    bool m_loadingVisible = false;
};

/// Publishes the process's OverlayState to QML as the singleton `OverlayState`.
struct OverlayStateForeign
{
    Q_GADGET
    QML_FOREIGN(app::OverlayState)
    QML_NAMED_ELEMENT(OverlayState)
    QML_SINGLETON
public:
    static OverlayState *create(QQmlEngine *, QJSEngine *);
};

} // namespace app
