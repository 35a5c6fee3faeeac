/*
 * Forwards taps from QML to the system feedback, keeping no state.
 */
#include "tap_feedback.h"

#include "toolkit/system_feedback.h"

namespace app {

TapFeedback::TapFeedback(QObject *parent)
    : QObject(parent)
{
}

void TapFeedback::tap()
{
    toolkit::SystemFeedback::forTap();
}

} // namespace app
