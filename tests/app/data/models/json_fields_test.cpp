/*
 * Pins down the rules of the field readers and writers for JSON objects. A reader returns a value
 * only when the key holds the right type; absent, null and wrongly typed values all give the
 * caller's fallback, or null without one. The integer reader comes in an exact and a truncating
 * form, which are run over the same table of values. The writers differ in whether an absent value
 * becomes a null or no key.
 */
#include "data/models/json_fields.h"

#include "model_test_support.h"

#include <limits>

using namespace app;
using namespace model_test;

namespace {

// One JSON text with the results expected from both integer readers for its key "v"; nullopt means
// that the reader gives no value.
struct IntCase
{
    const char *json;
    std::optional<qint64> exact;
    std::optional<qint64> truncated;
};

class JsonIntTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(JsonIntTest, ReadsIntegersExactlyAndTruncatesOnlyWhenAsked)
{
    const IntCase &c = GetParam();
    const QJsonObject json = object(c.json);
    EXPECT_EQ(json::readInt(json, "v"), c.exact) << c.json;
    EXPECT_EQ(json::readIntTruncated(json, "v"), c.truncated) << c.json;
}

// 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992. The two limits of
// the 64-bit range must also come through unchanged. A fraction is refused by the exact reader and
// cut towards zero by the other, so -59.9 gives -59 and not -60. 1e300 fits no 64-bit integer, so
// even truncation gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonIntTest,
    ::testing::Values(
        IntCase{R"({"v": 60})", 60, 60}, IntCase{R"({"v": -7})", -7, -7}, IntCase{R"({"v": 60.0})", 60, 60},
        IntCase{R"({"v": 59.9})", std::nullopt, 59}, IntCase{R"({"v": -59.9})", std::nullopt, -59},
        // Beyond 2^53 an integer must not pass through a double.
        IntCase{R"({"v": 9007199254740993})", 9007199254740993LL, 9007199254740993LL},
        IntCase{R"({"v": 9223372036854775807})", std::numeric_limits<qint64>::max(),
                std::numeric_limits<qint64>::max()},
        IntCase{R"({"v": -9223372036854775808})", std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint64>::min()},
        IntCase{R"({"v": 1e300})", std::nullopt, std::nullopt}, IntCase{R"({"v": "12"})", std::nullopt, std::nullopt},
        IntCase{R"({"v": true})", std::nullopt, std::nullopt}, IntCase{R"({"v": null})", std::nullopt, std::nullopt},
        IntCase{R"({"v": [1]})", std::nullopt, std::nullopt}, IntCase{R"({"v": {"a": 1}})", std::nullopt, std::nullopt},
        IntCase{R"({})", std::nullopt, std::nullopt}));

// The fallback 9 differs from every number in the object, so getting 9 proves that the fallback
// was used.
TEST(JsonFieldsTest, AbsentNullAndWrongTypesGiveTheFallback)
{
    const QJsonObject json = object(R"({"n": null, "t": "x", "i": 3, "d": 2.5, "b": true})");
    EXPECT_EQ(json::readInt(json, "n", 9), 9);
    EXPECT_EQ(json::readInt(json, "missing", 9), 9);
    EXPECT_EQ(json::readInt(json, "t", 9), 9);
    EXPECT_EQ(json::readInt(json, "d", 9), 9);
    // An integer is accepted as a double, but 2.5 was not accepted as an integer above.
    EXPECT_EQ(json::readDouble(json, "i"), 3.0);
    EXPECT_EQ(json::readDouble(json, "t", -1.0), -1.0);
    EXPECT_EQ(json::readText(json, "t"), QStringLiteral("x"));
    EXPECT_EQ(json::readText(json, "i"), std::nullopt);
    EXPECT_EQ(json::readText(json, "n", QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(json::readBool(json, "b"), true);
    EXPECT_EQ(json::readBool(json, "t"), std::nullopt);
    EXPECT_EQ(json::readArray(json, "t"), std::nullopt);
    EXPECT_EQ(json::readObject(json, "i"), std::nullopt);
}

// Besides true and false, 0 and 1 count as bools. Other numbers are not taken as true, so 2 gives
// no value.
TEST(JsonFieldsTest, BoolAcceptsOnlyZeroAndOneAsNumbers)
{
    const QJsonObject json = object(R"({"z": 0, "o": 1, "two": 2, "half": 0.5})");
    EXPECT_EQ(json::readBool(json, "z"), false);
    EXPECT_EQ(json::readBool(json, "o"), true);
    EXPECT_EQ(json::readBool(json, "two"), std::nullopt);
    EXPECT_EQ(json::readBool(json, "half"), std::nullopt);
}

// Unlike readText, this reader turns numbers, bools, arrays and objects into text, the last two as
// compact JSON. Null and absent keys still give no value, so the text "null" does not appear. A
// text keeps its leading zeros.
TEST(JsonFieldsTest, TextOfAnyValue)
{
    const QJsonObject json = object(
        R"({"s": "007", "i": 587316, "d": 1.5, "b": false, "a": [1, "x"], "o": {"k": 1}, "n": null})");
    EXPECT_EQ(json::readTextOfAny(json, "s"), QStringLiteral("007"));
    EXPECT_EQ(json::readTextOfAny(json, "i"), QStringLiteral("587316"));
    EXPECT_EQ(json::readTextOfAny(json, "d"), QStringLiteral("1.5"));
    EXPECT_EQ(json::readTextOfAny(json, "b"), QStringLiteral("false"));
    EXPECT_EQ(json::readTextOfAny(json, "a"), QStringLiteral("[1,\"x\"]"));
    EXPECT_EQ(json::readTextOfAny(json, "o"), QStringLiteral("{\"k\":1}"));
    EXPECT_EQ(json::readTextOfAny(json, "n"), std::nullopt);
    EXPECT_EQ(json::readTextOfAny(json, "missing"), std::nullopt);
}

// Entries that are not texts are skipped one by one without spoiling the list; a value that is not
// an array gives no list at all.
TEST(JsonFieldsTest, TextListKeepsTextsInOrderAndSkipsOthers)
{
    const QJsonObject json = object(R"({"l": ["a", 1, null, "b"], "s": "a"})");
    EXPECT_EQ(json::readTextList(json, "l"), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(json::readTextList(json, "s"), std::nullopt);
}

TEST(JsonFieldsTest, WritesNullOrLeavesOutAbsentValues)
{
    QJsonObject json;
    json::write(json, "none", OptInt());
    json::write(json, "big", OptInt(9007199254740993LL));
    json::writeIfPresent(json, "skipped", OptText());
    json::writeIfPresent(json, "kept", OptText(QStringLiteral("x")));
    EXPECT_EQ(json, object(R"({"none": null, "big": 9007199254740993, "kept": "x"})"));
    // Read back as an integer, which shows that the writer did not send the number through a
    // double.
    EXPECT_EQ(json.value(QLatin1String("big")).toInteger(), 9007199254740993LL);
}

} // namespace
