/*
 * Encodes values and decodes them again to pin down what survives the trip, both for plain values
 * and for method results. StandardCodec carries the values; MethodCodec puts calls and results on
 * top of it, so a message can be well formed for the first and still be refused by the second.
 */
#include "toolkit/codec.h"

#include <gtest/gtest.h>

using toolkit::MethodCodec;
using toolkit::MethodResult;
using toolkit::StandardCodec;

TEST(StandardCodec, RoundTripsEveryValueType)
{
    const QVariantMap nested{{"list", QVariantList{1, "two", QVariantMap{{"three", 3.5}}}}, {"empty", QVariantMap{}}};
    // Input and expected value are separate because int widens to qint64: 42 goes in as an int and
    // comes back as a 64-bit integer, also inside nested lists. The negative case is one beyond 2
    // to the power 53 in size, a number a double can't hold exactly, so a detour through floating
    // point would show.
    const struct
    {
        const char *name;
        QVariant in;
        QVariant expected;
    } cases[] = {
        {"null", QVariant(), QVariant()},
        {"true", true, true},
        {"false", false, false},
        {"int becomes int64", 42, QVariant::fromValue<qint64>(42)},
        {"int64 max", QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max()),
         QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max())},
        {"negative", QVariant::fromValue<qint64>(-9007199254740993LL),
         QVariant::fromValue<qint64>(-9007199254740993LL)},
        {"double", 3.25, 3.25},
        {"integral double stays double", 2.0, 2.0},
        {"text", QStringLiteral("站长 ✓"), QStringLiteral("站长 ✓")},
        {"empty text", QString(""), QString("")},
        {"bytes", QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
        {"list", QVariantList{true, QVariant(), 1.5}, QVariantList{true, QVariant(), 1.5}},
        {"nested map", nested,
         QVariantMap{{"list", QVariantList{QVariant::fromValue<qint64>(1), "two", QVariantMap{{"three", 3.5}}}},
                     {"empty", QVariantMap{}}}},
    };
    for (const auto &c : cases) {
        const auto decoded = StandardCodec::decode(StandardCodec::encode(c.in));
        ASSERT_TRUE(decoded.has_value()) << c.name;
        // The type is compared on its own because QVariant equality converts between numeric
        // types, so 2.0 turned into the integer 2 would still compare equal.
        EXPECT_EQ(decoded->typeId(), c.expected.typeId()) << c.name;
        EXPECT_EQ(*decoded, c.expected) << c.name;
    }
}

TEST(StandardCodec, MalformedMessageIsRejected)
{
    EXPECT_FALSE(StandardCodec::decode(QByteArray("\xff\xff\x1f", 3)).has_value());
    // This message and the next decode as plain values but are not calls: one is a list instead of
    // a map, the other has a number as its method name.
    EXPECT_FALSE(MethodCodec::decodeCall(StandardCodec::encode(QVariantList{1})).has_value());
    EXPECT_FALSE(MethodCodec::decodeCall(StandardCodec::encode(QVariantMap{{"method", 3}})).has_value());
}

TEST(MethodCodec, ResultsRoundTrip)
{
    const MethodResult ok = MethodCodec::decodeResult(MethodCodec::encodeResult(MethodResult::success(5)));
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value.toLongLong(), 5);

    const MethodResult error = MethodCodec::decodeResult(
        MethodCodec::encodeResult(MethodResult::error("E1", "broken", QVariantMap{{"a", 1}})));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(error.errorCode, "E1");
    EXPECT_EQ(error.errorMessage, "broken");
    EXPECT_EQ(error.errorDetails.toMap().value("a").toLongLong(), 1);

    // An empty reply stands for not implemented, while a readable value that is not a valid result
    // becomes an error, so a caller can tell the two apart.
    EXPECT_TRUE(MethodCodec::decodeResult(QByteArray()).isNotImplemented());
    EXPECT_TRUE(MethodCodec::decodeResult(StandardCodec::encode(QVariantList{1, 2})).isError());
}
