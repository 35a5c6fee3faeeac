#pragma once

#include <QString>

namespace app {

/// Checks of user-typed texts.
class RegUtil
{
public:
    /// True when the text, with blanks stripped as NumDisplayUtil::getPhoneNum does, is a
    /// mainland mobile number: eleven ASCII digits, the first 1, the second 3 to 9.
    static bool isPhone(const QString &text);
};

} // namespace app
