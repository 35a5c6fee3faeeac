#pragma once

#include "toolkit/toolkit_export.h"

namespace toolkit {

/// The system's feedback to a user's touch. On a phone a tap gives the platform's short click;
/// this desktop engine has no such output, so each call is only counted (tests read the count).
class TOOLKIT_EXPORT SystemFeedback
{
public:
    /// The feedback for a tap on an interactive element.
    static void forTap();
    /// How many times forTap() has been called in this process.
    [[nodiscard]] static int tapCount();
};

} // namespace toolkit
