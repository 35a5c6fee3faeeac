// Form, query and JSON encoding of request data.
#include "http/encoding.h"
#include "http/request.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace http;

namespace {

// Each row encodes one field named k, so the whole output is that field's pair. Leaving a field
// out and writing it empty are different results: an empty text gives "k=", while an invalid or
// null variant gives no output at all.
TEST(Encoding, FormFieldsTable)
{
    struct Case
    {
        const char *name;
        QVariant value;
        QByteArray expected; // the encoded "k=..." pair, empty when the field is left out
    };
    // Text is escaped byte by byte from its UTF-8 form, so 站 becomes %E7%AB%99, and a space
    // becomes %20 rather than a plus. Doubles with no fraction drop the decimal point and stay out
    // of exponent form: 1.0e15 is written as 1000000000000000.
    const Case cases[] = {
        {"plus", QStringLiteral("a+b"), "k=a%2Bb"},
        {"ampersand", QStringLiteral("a&b"), "k=a%26b"},
        {"equals", QStringLiteral("a=b"), "k=a%3Db"},
        {"space", QStringLiteral("a b"), "k=a%20b"},
        {"chinese", QStringLiteral("站点"), "k=%E7%AB%99%E7%82%B9"},
        {"reserved", QStringLiteral("/?#[]@!$'()*,;%"), "k=%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%25"},
        {"unreserved", QStringLiteral("aZ0-._~"), "k=aZ0-._~"},
        {"true", true, "k=true"},
        {"false", false, "k=false"},
        {"int", 42, "k=42"},
        {"negative", -7, "k=-7"},
        {"long", qint64(1234567890123), "k=1234567890123"},
        {"integral double", 3.0, "k=3"},
        {"large integral double", 1.0e15, "k=1000000000000000"},
        {"fraction", 0.1, "k=0.1"},
        {"price", 12.5, "k=12.5"},
        {"empty text", QString(""), "k="},
        {"invalid", QVariant(), ""},
        {"null", QVariant::fromValue(nullptr), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(encodeForm({{QStringLiteral("k"), c.value}}), c.expected) << c.name;
}

// QVariantMap iterates in key order, so the skipped fields fall at the start (a) and between two
// written ones (d). A separator placed by position instead of by what was written would show up as
// a leading or doubled "&".
TEST(Encoding, KeysAreEncodedAndAbsentFieldsLeaveNoSeparator)
{
    const QVariantMap fields{{QStringLiteral("a"), QVariant()},
                             {QStringLiteral("b&c"), 1},
                             {QStringLiteral("d"), QVariant::fromValue(nullptr)},
                             {QStringLiteral("e"), QStringLiteral("x")}};
    EXPECT_EQ(encodeForm(fields), QByteArray("b%26c=1&e=x"));
}

// A query tells the two kinds of nothing apart: a nullptr value leaves its bare key, an invalid
// QVariant drops the field. A form drops both, which the second check shows on the same map.
TEST(Encoding, AQueryWritesANullValueAsTheBareKey)
{
    const QVariantMap fields{{QStringLiteral("vehicleId"), QVariant::fromValue(nullptr)},
                             {QStringLiteral("gone"), QVariant()},
                             {QStringLiteral("pageNo"), 0},
                             {QStringLiteral("startDate"), QStringLiteral("2026-12-01")}};
    EXPECT_EQ(encodeQuery(fields), QByteArray("pageNo=0&startDate=2026-12-01&vehicleId"));
    EXPECT_EQ(encodeForm(fields), QByteArray("pageNo=0&startDate=2026-12-01"));
}

// A list repeats its key once per item, and a map puts the inner key in brackets, which are
// escaped like the rest of the key: user[name] becomes user%5Bname%5D.
TEST(Encoding, NestedValues)
{
    const QVariantMap fields{{QStringLiteral("ids"), QVariantList{1, 2}},
                             {QStringLiteral("user"), QVariantMap{{QStringLiteral("name"), QStringLiteral("李")}}}};
    EXPECT_EQ(encodeForm(fields), QByteArray("ids=1&ids=2&user%5Bname%5D=%E6%9D%8E"));
}

TEST(Encoding, JsonBodyKeepsTypes)
{
    const QVariantList body{QVariantMap{{QStringLiteral("a"), 1},
                                        {QStringLiteral("b"), true},
                                        {QStringLiteral("c"), QStringLiteral("站")},
                                        {QStringLiteral("d"), QVariant::fromValue(nullptr)}}};
    EXPECT_EQ(encodeJson(body), QByteArray(R"([{"a":1,"b":true,"c":"站","d":null}])"));
    // An empty map is still a body and is written as an empty object.
    EXPECT_EQ(encodeJson(QVariantMap{}), QByteArray("{}"));
}

TEST(Encoding, RequestUrlJoinsBaseAndQuery)
{
    Request request;
    request.baseUrl = QUrl(QStringLiteral("http://api.example.test/"));
    request.path = QStringLiteral("/shop/list");
    request.query = {{QStringLiteral("q"), QStringLiteral("a+b c")}, {QStringLiteral("n"), 2}};
    // The slash ending the base and the one starting the path merge into one, and n precedes q by
    // map order. The plus has to stay %2B, because form-style decoders read a bare plus as a
    // space.
    EXPECT_EQ(request.url().toEncoded(), QByteArray("http://api.example.test/shop/list?n=2&q=a%2Bb%20c"));

    // A whole URL with its own host is used as it is.
    request.path = QStringLiteral("https://download.example.test/app/version?x=1");
    request.query = {{QStringLiteral("y"), QStringLiteral("=")}};
    // The path already carries a query, so the extra field is joined with "&" instead of a second
    // "?".
    EXPECT_EQ(request.url().toEncoded(), QByteArray("https://download.example.test/app/version?x=1&y=%3D"));
}

TEST(Encoding, BodyFollowsContentType)
{
    Request request;
    request.body = QVariantMap{{QStringLiteral("a"), QStringLiteral("1&2")}};
    request.headers.set("Content-Type", contentType::kForm);
    EXPECT_EQ(request.encodedBody(), QByteArray("a=1%262"));
    // Header names match without regard to case, so this replaces the form type set above and the
    // same body is now written as JSON.
    request.headers.set("content-type", contentType::kJson);
    EXPECT_EQ(request.encodedBody(), QByteArray(R"({"a":"1&2"})"));
    request.body = QVariant();
    EXPECT_TRUE(request.encodedBody().isEmpty());
}

} // namespace
