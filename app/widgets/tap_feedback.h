#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The platform's tap feedback for QML: `TapFeedback.tap()` in a tap handler of a button-like
/// element. It passes every call to the engine's system feedback.
class TapFeedback : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TapFeedback(QObject *parent = nullptr);

    Q_INVOKABLE static void tap();
};

} // namespace app
