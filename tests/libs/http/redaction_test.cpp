// Secrets never reach the log: every place a value can appear is redacted.
#include "http/client.h"
#include "http/redaction.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace http;

namespace {

// A key must match as a whole and without regard to case, so "Token" is secret while "tokens" and
// "barcode" are not. For bracketed form keys the last part decides: a[b][pwd] is secret,
// user[name] is not.
TEST(Redaction, SecretKeys)
{
    for (const char *key :
         {"token", "Token", "code", "CODE", "bizId", "bizid", "pwd", "password", "user[token]", "a[b][pwd]"})
        EXPECT_TRUE(isSecretKey(QString::fromLatin1(key))) << key;
    for (const char *key : {"tokens", "barcode", "codeType", "uid", "id", "", "user[name]"})
        EXPECT_FALSE(isSecretKey(QString::fromLatin1(key))) << key;
}

// Masking goes down through maps and lists and replaces a secret value whatever its type: the
// number 99 under bizId comes out as the mask text. Values under other keys come back unchanged.
TEST(Redaction, NestedValues)
{
    const QVariantMap input{
        {QStringLiteral("token"), QStringLiteral("t1")},
        {QStringLiteral("phone"), QStringLiteral("138")},
        {QStringLiteral("data"),
         QVariantMap{
             {QStringLiteral("bizId"), 99},
             {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("pwd"), QStringLiteral("p")},
                                                               {QStringLiteral("name"), QStringLiteral("n")}}}}}},
    };
    const QVariantMap out = redactValue(input).toMap();
    EXPECT_EQ(out.value("token"), QVariant(kRedacted));
    EXPECT_EQ(out.value("phone"), QVariant("138"));
    const QVariantMap data = out.value("data").toMap();
    EXPECT_EQ(data.value("bizId"), QVariant(kRedacted));
    const QVariantMap item = data.value("list").toList().value(0).toMap();
    EXPECT_EQ(item.value("pwd"), QVariant(kRedacted));
    EXPECT_EQ(item.value("name"), QVariant("n"));
}

/// A JSON reply body as the log shows it.
QString replyLine(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that is not an object is taken as an array, which covers the list replies in the
    // table below.
    const QJsonValue data = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    return loggedReply(data, body, "application/json", {});
}

// Each row does its redaction while the table is being built, so the loop at the end only compares
// texts. The rows cover the separate entry points for headers, URLs, request bodies, replies and
// free text.
TEST(Redaction, LoggedTextsTable)
{
    struct Case
    {
        const char *name;
        QString actual;
        QString expected;
    };
    const Headers headers{{"token", "abc"}, {"uid", "7"}, {"Password", "x"}};
    // An empty secret is masked as well ("code=" becomes "code=***"), so the line doesn't reveal
    // that it was empty. The top-level code of a reply stays readable as its outcome, while a code
    // inside data is masked. A body of unknown format is reduced to its size: "token=x but plain"
    // gives <17 bytes>. JSON objects come out in key order, which is why data precedes msg.
    const Case cases[] = {
        {"headers", redactHeaders(headers), QStringLiteral("token: ***, uid: 7, Password: ***")},
        {"query", redactUrl(QUrl(QStringLiteral("http://h/p?code=1234&phone=138&bizId=9"))),
         QStringLiteral("http://h/p?code=***&phone=138&bizId=***")},
        {"encoded query key", redactUrl(QUrl(QStringLiteral("http://h/p?user%5Btoken%5D=s&a=1"))),
         QStringLiteral("http://h/p?user%5Btoken%5D=***&a=1")},
        {"url without query", redactUrl(QUrl(QStringLiteral("http://h/p"))), QStringLiteral("http://h/p")},
        {"form body", redactBody("phone=138&pwd=s%26ecret&code=", "application/x-www-form-urlencoded"),
         QStringLiteral("phone=138&pwd=***&code=***")},
        {"json body", redactBody(R"({"a":{"password":"x"},"b":[{"token":"y"}]})", "application/json"),
         QStringLiteral(R"({"a":{"password":"***"},"b":[{"token":"***"}]})")},
        {"json array body", redactBody(R"([{"code":"1"}])", "application/json"), QStringLiteral(R"([{"code":"***"}])")},
        {"other body", redactBody("token=x but plain", "text/plain"), QStringLiteral("<17 bytes>")},
        {"reply envelope", replyLine(R"({"code":1001,"msg":"bad","status":"x","data":{"token":"t","code":"1"}})"),
         QStringLiteral(R"({"code":1001,"data":{"code":"***","token":"***"},"msg":"bad","status":"x"})")},
        {"reply credentials", replyLine(R"({"code":0,"token":"t","password":"p","bizId":"b"})"),
         QStringLiteral(R"({"bizId":"***","code":0,"password":"***","token":"***"})")},
        {"reply list", replyLine(R"([{"code":"1"}])"), QStringLiteral(R"([{"code":"***"}])")},
        {"message", redactText(QStringLiteral("Error transferring http://h/p?token=abc&barcode=1 - closed")),
         QStringLiteral("Error transferring http://h/p?token=***&barcode=1 - closed")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Global because a Qt message handler is a plain function and can't capture a local. Tests clear
// it before they install the handler.
QStringList g_logged;

void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Keeps the library's two categories only. Other messages are dropped, not passed to the
    // previous handler, for as long as this one is installed.
    if (qstrcmp(context.category, "lib.http") == 0 || qstrcmp(context.category, "lib.http.wire") == 0)
        g_logged.append(message);
}

// Sends a secret through each route a value can take: default header, query, form body, nested
// JSON body and reply. All of them begin with "secret-", so one search over the captured lines
// covers them all.
TEST(Redaction, NothingSecretReachesTheLog)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setFallback(FakeHttpReply::json(R"({"code":0,"data":{"token":"secret-reply"}})"));
    ClientOptions options = test::testOptions(server.url());
    options.headers.set("token", "secret-header");
    http::Client client(options);

    // Turns on debug output for both categories, so the fullest trace the library writes is the
    // one being searched.
    QLoggingCategory::setFilterRules(QStringLiteral("lib.http.debug=true\nlib.http.wire.debug=true"));
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    auto result = test::waitFor([&](Callback done) {
        client.get(QStringLiteral("/a"), {{QStringLiteral("code"), QStringLiteral("secret-query")}}, nullptr, done);
    });
    // EXPECT rather than ASSERT: a failed ASSERT would return at once and leave captureMessage and
    // the filter rules in place for the tests that follow.
    EXPECT_TRUE(result && result->isOk());
    result = test::waitFor([&](Callback done) {
        client.post(QStringLiteral("/b"), QVariantMap{{QStringLiteral("pwd"), QStringLiteral("secret-form")}},
                    contentType::kForm, nullptr, done);
    });
    EXPECT_TRUE(result && result->isOk());
    result = test::waitFor([&](Callback done) {
        const QVariantMap body{
            {QStringLiteral("user"), QVariantMap{{QStringLiteral("bizId"), QStringLiteral("secret-json")}}}};
        client.post(QStringLiteral("/c"), body, contentType::kJson, nullptr, done);
    });
    EXPECT_TRUE(result && result->isOk());
    // The handler and the filter rules are process-wide, so both are put back before the first
    // ASSERT that could end the test.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // With nothing captured, the loop below would pass without checking anything.
    ASSERT_FALSE(g_logged.isEmpty());
    EXPECT_TRUE(g_logged.join(u'\n').contains(QLatin1String(kRedacted)));
    for (const QString &line : std::as_const(g_logged))
        EXPECT_FALSE(line.contains(QLatin1String("secret-"))) << line.toStdString();
    // The secrets did go to the server.
    EXPECT_EQ(server.requests().at(0).header("token"), QByteArray("secret-header"));
}

// No filter rules are set here, so a failed exchange has to be logged without debug output being
// asked for. The server's code and msg stay readable, even with the word "token" inside the
// message, while the request's code and the token in data are masked.
TEST(Redaction, FailedReplyLogShowsItsOutcome)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    FakeHttpReply reply = FakeHttpReply::json(R"({"code":1001,"msg":"token expired","data":{"token":"secret-reply"}})");
    // The status makes the client treat this reply as a failure, although its body is well-formed
    // JSON.
    reply.status = 500;
    server.setFallback(reply);
    http::Client client(test::testOptions(server.url()));

    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const auto result = test::waitFor([&](Callback done) {
        client.post(QStringLiteral("/user/logout"),
                    QVariantMap{{QStringLiteral("code"), QStringLiteral("secret-code")}}, contentType::kForm, nullptr,
                    done);
    });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(result && !result->isOk());
    const QString log = g_logged.join(u'\n');
    EXPECT_TRUE(log.contains(QLatin1String(R"("code":1001)"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String(R"("msg":"token expired")"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("secret-"))) << log.toStdString();
}

} // namespace

// The counterpart of the failure case above: with the same capture and no filter rules, a
// successful call must leave the list empty.
TEST(Redaction, ASuccessfulExchangeWritesNothingUnlessTheWireTraceIsAskedFor)
{
    // The app writes each exchange once in its own form; the library's full trace stays off.
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setFallback(FakeHttpReply::json(R"({"code":0,"data":{"list":[1,2,3]}})"));
    http::Client client(test::testOptions(server.url()));

    // Drops lines left by earlier tests, which would otherwise fail the emptiness check below.
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const auto result = test::waitFor([&](Callback done) {
        client.post(QStringLiteral("/shop/order/count"), QVariantMap{{QStringLiteral("a"), 1}}, contentType::kForm,
                    nullptr, done);
    });
    qInstallMessageHandler(previous);
    ASSERT_TRUE(result && result->isOk());
    EXPECT_TRUE(g_logged.isEmpty()) << g_logged.join(u'\n').toStdString();
}

// A value written for a log line: secrets masked as redactValue does (a reply keeps its envelope), texts cut
// while they are written (never half a character), and the line stopped at its limit.
TEST(Redaction, CutLogLinesTable)
{
    // Stored as a surrogate pair, so a cut between its two units would leave an invalid half.
    const QString pair = QStringLiteral("\U0001F69A"); // one character, two UTF-16 units
    const struct
    {
        const char *what;
        QJsonValue value;
        // Picks the function under test: loggedReply, which leaves the top-level code readable, or
        // loggedValue, which masks it as well.
        bool reply;
        // Limits count UTF-16 units. With textLimit 5, "abcd" plus the pair plus "ef" is 8 units
        // long; the fifth would split the pair, so the text stops after 4. With lineLimit 6 the
        // array stops at "[1,2,3", and the closing bracket and the ellipsis come on top of the
        // limit. With lineLimit 10, the bracket and quote take 2 units, which leaves 8 for the
        // text.
        LogCut cut;
        QString expected;
    } cases[] = {
        {"scalars and escapes",
         QJsonObject{{"a", 1}, {"b", 2.5}, {"c", true}, {"d", QJsonValue()}, {"e", "x\"\\\n\t\x01"}},
         false,
         {},
         QStringLiteral(R"({"a":1,"b":2.5,"c":true,"d":null,"e":"x\"\\\n\t\u0001"})")},
        {"secrets at any depth",
         QJsonObject{{"token", "t"}, {"list", QJsonArray{QJsonObject{{"pwd", "p"}, {"n", "m"}}}}},
         false,
         {},
         QStringLiteral(R"({"list":[{"n":"m","pwd":"***"}],"token":"***"})")},
        {"a secret map is masked whole",
         QJsonObject{{"code", QJsonObject{{"n", 1}}}},
         false,
         {},
         QStringLiteral(R"({"code":"***"})")},
        {"a reply keeps its outcome",
         QJsonObject{{"code", 1001}, {"msg", "过期"}, {"data", QJsonObject{{"code", "9"}}}},
         true,
         {},
         QStringLiteral(R"({"code":1001,"data":{"code":"***"},"msg":"过期"})")},
        {"only the reply's top level is its envelope",
         QJsonObject{{"a", QJsonObject{{"code", 5}}}},
         true,
         {},
         QStringLiteral(R"({"a":{"code":"***"}})")},
        {"a long text is cut and says its length",
         QJsonArray{QString(12, u'站')},
         false,
         {.textLimit = 5},
         QStringLiteral(R"x(["站站站站站… (12 characters)"])x")},
        {"no half character at the cut",
         QJsonArray{QStringLiteral("abcd") + pair + QStringLiteral("ef")},
         false,
         {.textLimit = 5},
         QStringLiteral(R"x(["abcd… (8 characters)"])x")},
        {"a key is cut like a text",
         QJsonObject{{QString(8, u'k'), 1}},
         false,
         {.textLimit = 3},
         QStringLiteral(R"x({"kkk… (8 characters)":1})x")},
        {"the line stops at its limit",
         QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9},
         false,
         {.lineLimit = 6},
         QStringLiteral("[1,2,3]…")},
        {"where the line stops it says how long the whole was",
         QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9},
         true,
         {.lineLimit = 6, .wholeBytes = 19},
         QStringLiteral("[1,2,3]… (19 bytes in all)")},
        {"a text that would run past the line's end is cut there",
         QJsonArray{QString(50, u'a'), 2},
         false,
         {.lineLimit = 10},
         QStringLiteral(R"x(["aaaaaaaa… (50 characters)"]…)x")},
        {"the nearer of the two ends cuts a text",
         QJsonArray{QString(12, u'站')},
         false,
         {.textLimit = 5, .lineLimit = 100},
         QStringLiteral(R"x(["站站站站站… (12 characters)"])x")},
    };
    for (const auto &c : cases) {
        // The reply rows pass an empty body and content type, so their line is built from the
        // parsed value alone.
        const QString line = c.reply ? loggedReply(c.value, {}, {}, c.cut) : loggedValue(c.value, c.cut);
        EXPECT_EQ(line, c.expected) << c.what;
    }
    // Without a parsed value the line comes from the raw body, and the content type decides its
    // form: form data is masked field by field, other content shrinks to its byte count.
    EXPECT_EQ(loggedReply({}, "a=1&pwd=2", "application/x-www-form-urlencoded", {}), QStringLiteral("a=1&pwd=***"));
    EXPECT_EQ(loggedReply({}, QByteArray(2048, 'x'), "text/html", {}), QStringLiteral("<2048 bytes>"));
    // The first 5 characters are "a=1&b", and the given 13 is the length of the whole body.
    EXPECT_EQ(loggedReply({}, "a=1&b=2&pwd=3", "application/x-www-form-urlencoded", {.lineLimit = 5, .wholeBytes = 13}),
              QStringLiteral("a=1&b… (13 bytes in all)"));
}

// Writing the line of a reply with huge texts costs what the line costs: each text is cut as it
// is written, so the line of a 100 MB reply is as short as the one of its first kilobytes.
TEST(Redaction, AHugeReplysLineHoldsEveryTextCut)
{
    QJsonArray tasks;
    for (int i = 0; i < 20; ++i)
        tasks.append(QJsonObject{{"id", i}, {"remark", QString(100 * 1024, u'京')}});
    // Only the text limit is set here, so the line's length depends on how each remark is cut and
    // not on a line limit chosen by the test.
    const QString line = loggedReply(QJsonObject{{"code", 0}, {"tasks", tasks}}, {}, {}, {.textLimit = 500});
    EXPECT_EQ(line.count(QStringLiteral("… (102400 characters)")), 20);
    // Allows 600 units per task: 500 of kept text, about 20 for the id and the key names, and 21
    // for the mark that tells the length. Uncut, a single remark would already take 102400.
    EXPECT_LT(line.size(), 20 * 600);
    // The last task has to be present, which shows that the line was kept short by cutting texts
    // and not by stopping early.
    EXPECT_TRUE(line.contains(QStringLiteral(R"({"id":19,"remark":")")));
}
