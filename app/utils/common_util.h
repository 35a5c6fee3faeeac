#pragma once

#include <QString>

namespace app {

/// Shared facilities used across the pages.
class CommonUtil
{
public:
    /// MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString generateMd5(const QString &text);
};

} // namespace app
