#include "utils/common_util.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using app::CommonUtil;

TEST(CommonUtilTest, Md5IsLowerCaseHexOfTheUtf8Bytes)
{
    const struct
    {
        QString text;
        const char *md5;
    } cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral(""), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        {QStringLiteral("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6"},
        {QStringLiteral("中文"), "a7bac2239fcdcb3a067903d8077c4a07"},
        {QStringLiteral("站长123"), "dc1095ce43a070485901f4a86c73ec75"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CommonUtil::generateMd5(c.text), QString::fromLatin1(c.md5));
    }
}
