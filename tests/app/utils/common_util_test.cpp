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

// The bounds of server texts before layout: short texts stay exactly as they are; longer ones are
// cut to the bound in characters as a person counts them, never inside a surrogate pair or a
// character with its marks, with "…" after the cut.
TEST(CommonUtilTest, BoundsKeepShortTextsAndCutLongOnesOnACharacter)
{
    const QString ellipsis(QChar(0x2026));
    const QString emoji = QStringLiteral("😀");        // two UTF-16 units
    const QString marked = QStringLiteral("e\u0301"); // a letter and its combining accent
    const struct
    {
        const char *what;
        QString text;
        int max;
        QString bounded;
    } cases[] = {
        {"empty", QString(), 3, QString()},
        {"shorter", QStringLiteral("林先生"), 5, QStringLiteral("林先生")},
        {"exactly the bound", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
        {"one over", QStringLiteral("abcdef"), 5, QStringLiteral("abcde") + ellipsis},
        {"pairs within the bound in characters", emoji.repeated(5), 5, emoji.repeated(5)},
        {"a cut after a pair", emoji.repeated(6), 5, emoji.repeated(5) + ellipsis},
        {"a cut between pairs, not inside one", QStringLiteral("a") + emoji.repeated(5), 3,
         QStringLiteral("a") + emoji.repeated(2) + ellipsis},
        {"marks stay with their letter", marked.repeated(4), 3, marked.repeated(3) + ellipsis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CommonUtil::bounded(c.text, c.max), c.bounded);
    }
}

TEST(CommonUtilTest, OneLineAndParagraphCutAHugeTextToTheirBounds)
{
    const QString ellipsis(QChar(0x2026));
    const QString huge = QStringLiteral("收件人王先生").repeated(20000); // 120,000 characters
    const QString line = CommonUtil::oneLine(huge);
    EXPECT_EQ(line, huge.left(CommonUtil::kOneLineCharacters) + ellipsis);
    const QString paragraph = CommonUtil::paragraph(huge);
    EXPECT_EQ(paragraph, huge.left(CommonUtil::kParagraphCharacters) + ellipsis);
    // Every character a pair: the cut falls after the last whole pair.
    const QString pairs = QStringLiteral("😀").repeated(CommonUtil::kParagraphCharacters * 5);
    EXPECT_EQ(CommonUtil::paragraph(pairs), pairs.left(2 * CommonUtil::kParagraphCharacters) + ellipsis);
    // Characters of many units each (a letter with ten accents), more units than the head that is
    // measured: counted on the whole text.
    const QString accented = QStringLiteral("e") + QString(QChar(0x0301)).repeated(10);
    const QString accentedText = accented.repeated(CommonUtil::kOneLineCharacters + 1);
    EXPECT_EQ(CommonUtil::oneLine(accentedText), accented.repeated(CommonUtil::kOneLineCharacters) + ellipsis);
    EXPECT_EQ(CommonUtil::oneLine(accented.repeated(CommonUtil::kOneLineCharacters)),
              accented.repeated(CommonUtil::kOneLineCharacters));
    // A text the server left out is no text; one it sent is bounded as any other.
    EXPECT_EQ(CommonUtil::oneLine(std::optional<QString>()), QString());
    EXPECT_EQ(CommonUtil::oneLine(std::optional<QString>(huge)), line);
}
