#pragma once

#include <QString>

namespace app {

/// The input rules of the login page's phone field, applied to every edit: digits only, the
/// first 11 digits grouped 3-4-4 with single spaces, at most 13 characters, and the caret kept
/// after as many digits as stood before it.
class PhoneInputFormatter
{
public:
    static constexpr int kMaxDigits = 11;
    static constexpr int kMaxLength = 13;

    struct Result
    {
        QString text;
        int cursor = 0;
        friend bool operator==(const Result &, const Result &) = default;
    };

    /// Formats the field's text after an edit; `cursor` is the caret position in `edited`.
    [[nodiscard]] static Result format(const QString &edited, int cursor);
    /// The caret position in grouped text after `digitsBefore` digits.
    [[nodiscard]] static int cursorAfterDigits(int digitsBefore);
};

} // namespace app
