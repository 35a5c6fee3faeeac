#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace app {

namespace load_state {
Q_NAMESPACE
/// The state of a loadable list: loaded, first load running, load failed, nothing to show.
enum class LoadState { success, loading, error, empty };
Q_ENUM_NS(LoadState)
} // namespace load_state

using load_state::LoadState;

/// "LoadState." followed by the value's name.
[[nodiscard]] QString loadStateName(LoadState state);

/// The LoadState values for QML (QML reaches enum values only through capitalised names):
/// `LoadStates.loading`, ..., and `LoadStates.name(state)`. StateContainer.qml reads its layout
/// from here as well.
class LoadStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(app::load_state::LoadState success READ success CONSTANT)
    Q_PROPERTY(app::load_state::LoadState loading READ loading CONSTANT)
    Q_PROPERTY(app::load_state::LoadState error READ error CONSTANT)
    Q_PROPERTY(app::load_state::LoadState empty READ empty CONSTANT)
    Q_PROPERTY(QColor failureBackground READ failureBackground CONSTANT)
    Q_PROPERTY(int fadeMs READ fadeMs CONSTANT)
    Q_PROPERTY(qreal loadingTop READ loadingTop CONSTANT)
    Q_PROPERTY(qreal loadingSize READ loadingSize CONSTANT)
public:
    static constexpr int kFadeMs = 600;
    static constexpr qreal kLoadingTop = 220;
    static constexpr qreal kLoadingSize = 30;
    static constexpr QRgb kFailureBackground = 0xFFEEEEEE;

    static LoadStates *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] static LoadState success() { return LoadState::success; }
    [[nodiscard]] static LoadState loading() { return LoadState::loading; }
    [[nodiscard]] static LoadState error() { return LoadState::error; }
    [[nodiscard]] static LoadState empty() { return LoadState::empty; }
    [[nodiscard]] static QColor failureBackground() { return QColor::fromRgba(kFailureBackground); }
    [[nodiscard]] static int fadeMs() { return kFadeMs; }
    [[nodiscard]] static qreal loadingTop() { return kLoadingTop; }
    [[nodiscard]] static qreal loadingSize() { return kLoadingSize; }
    Q_INVOKABLE [[nodiscard]] static QString name(app::load_state::LoadState state) { return loadStateName(state); }

private:
    LoadStates() = default;
};

} // namespace app
