#pragma once

#include "pagekit/result.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace pagekit {

class Navigator;
class View;

/// One entry of the navigator's stack: a page, a dialog or a bottom sheet, with its name,
/// arguments, awaited result, transition and gesture options. The host reads it from QML.
class Route : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("routes are made by the navigator")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(Transition transition READ transition CONSTANT)
    /// Length of the enter and exit animation in ms; -1 means the host's default for the kind.
    Q_PROPERTY(int transitionDuration READ transitionDuration CONSTANT)
    Q_PROPERTY(QVariantMap arguments READ arguments CONSTANT)
    /// Pages: whether the back-swipe gesture from the left edge may pop this page.
    Q_PROPERTY(bool popGesture READ popGesture CONSTANT)
    /// Dialogs and sheets: whether a tap on the barrier closes the route.
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT)
    Q_PROPERTY(QColor barrierColor READ barrierColor CONSTANT)
    /// Sheets: whether dragging the sheet down closes it.
    Q_PROPERTY(bool enableDrag READ enableDrag CONSTANT)
    /// Sheets: may take up to the full height (otherwise at most 9/16 of it).
    Q_PROPERTY(bool scrollControlled READ scrollControlled CONSTANT)
    /// True while the route is in the navigator's stack.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    /// True while something lies below this route, so that popping it leaves a route.
    Q_PROPERTY(bool canPop READ canPop NOTIFY canPopChanged)
public:
    enum class Kind { Page, Dialog, BottomSheet };
    Q_ENUM(Kind)
    /// Default: pages slide in from the right, dialogs fade in, sheets slide up.
    /// DialogStyle: a page slides up from the bottom like a full-screen dialog.
    enum class Transition { Default, None, FadeIn, DialogStyle };
    Q_ENUM(Transition)

    /// How the host takes a removed route off the screen.
    enum class Exit {
        Pop,       // plays the exit animation
        Replaced,  // stays under its replacement until that one has entered
        Immediate, // disappears at once
    };
    Q_ENUM(Exit)

    /// Options of one push. Unset fields keep the navigator's defaults.
    struct Options
    {
        Transition transition = Transition::Default;
        std::optional<std::chrono::milliseconds> duration;
        bool popGesture = true;
        bool barrierDismissible = true;
        QColor barrierColor = QColor(0, 0, 0, 0x8A);
        bool enableDrag = true;
        bool scrollControlled = false;

        /// Defaults with the given transition: RouteOptions::of(Route::Transition::None).
        static Options of(Transition transition)
        {
            Options options;
            options.transition = transition;
            return options;
        }
    };

    ~Route() override;

    [[nodiscard]] quint64 id() const { return m_id; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] Transition transition() const { return m_options.transition; }
    [[nodiscard]] int transitionDuration() const;
    [[nodiscard]] QVariantMap arguments() const { return m_arguments; }
    [[nodiscard]] bool popGesture() const { return m_options.popGesture; }
    [[nodiscard]] bool barrierDismissible() const { return m_options.barrierDismissible; }
    [[nodiscard]] QColor barrierColor() const { return m_options.barrierColor; }
    [[nodiscard]] bool enableDrag() const { return m_options.enableDrag; }
    [[nodiscard]] bool scrollControlled() const { return m_options.scrollControlled; }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool canPop() const { return m_canPop; }

    /// The view shown by this route (null when the build failed).
    [[nodiscard]] View *view() const { return m_view.get(); }
    /// Completes when the route leaves the stack.
    [[nodiscard]] Result result() const { return m_result; }

    /// Takes this route out of the navigator without a value (barrier tap, drag, back swipe).
    Q_INVOKABLE void dismiss();

    /// The host keeps a removed route (and its view) alive until its exit animation is over.
    void hold();
    void release();

Q_SIGNALS:
    void activeChanged();
    void canPopChanged();

private:
    friend class Navigator;
    Route(Navigator *navigator, quint64 id, Kind kind, QString name, QVariantMap arguments, Options options);
    void setActive(bool active);
    void setCanPop(bool canPop);
    void setView(std::unique_ptr<View> view);

    QPointer<Navigator> m_navigator;
    quint64 m_id = 0;
    Kind m_kind = Kind::Page;
    QString m_name;
    QVariantMap m_arguments;
    Options m_options;
    Result m_result;
    std::unique_ptr<View> m_view;
    bool m_active = false;
    bool m_canPop = false;
    int m_holds = 1; // the navigator's own hold, given up once the route is out of the stack
};

using RouteOptions = Route::Options;

} // namespace pagekit
