/*
 * Names load states through Qt's enum reflection and creates the QML singleton that exposes them.
 */
#include "state_container.h"

#include <QMetaEnum>
#include <QQmlEngine>

namespace app {

QString loadStateName(LoadState state)
{
    return QStringLiteral("LoadState.") + QString::fromLatin1(QMetaEnum::fromType<LoadState>().valueToKey(int(state)));
}

LoadStates *LoadStates::create(QQmlEngine *, QJSEngine *)
{
    auto *states = new LoadStates;
    // Leaves deletion to the engine's garbage collector.
    QJSEngine::setObjectOwnership(states, QJSEngine::JavaScriptOwnership);
    return states;
}

} // namespace app
