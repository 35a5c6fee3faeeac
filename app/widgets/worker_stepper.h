#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

/// When the limit steppers of the staff detail pages let a count go down or up: minus from 2 on,
/// plus below 10 (below `most` where a stepper has another bound, 20 for a vehicle's cargo box).
/// A count the server sends outside the range is shown as it is; only the buttons keep a count
/// set here within it.
class WorkerStepperRule : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    /// What the plus button is at a count.
    enum class Plus { Active, Grey, Absent };
    Q_ENUM(Plus)

    static constexpr int kLeast = 1;
    static constexpr int kMost = 10;

    explicit WorkerStepperRule(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    /// The active minus (else the grey, inert one).
    Q_INVOKABLE [[nodiscard]] static bool minusActive(int count) { return count > kLeast; }
    /// The plus at `count`; from kMost on it is grey and inert, or gone when `greyWhenFull` is false.
    Q_INVOKABLE [[nodiscard]] static app::WorkerStepperRule::Plus plus(int count, bool greyWhenFull, int most = kMost)
    {
        if (count < most)
            return Plus::Active;
        return greyWhenFull ? Plus::Grey : Plus::Absent;
    }
};

} // namespace app
