/*
 * Sends requests through the app's HTTP client to a scripted local server and checks the traces
 * they leave: the reply given to the continuation, the requests that reached the server, the
 * toasts, the "http_error" records and the loading overlay. A test scripts the server's answers
 * first, then sends, then waits for the outcome. Where a login or a page ends in mid-flight, the
 * order is strict: send, wait until the server has the request, end the login or page, and then
 * let the answer come. The server, the toast list, the error log, the user service and the
 * navigator are shared by the rounds of a loop, so a round begins by resetting what it is going to
 * count. Small interceptors count or steer attempts on the client's side, which the server's own
 * count cannot show.
 */
#include "support/net_fixture.h"

#include "flows/logout_flow.h"
#include "http/interceptor.h"
#include "kvstore/container.h"
#include "modules/home/views/home_view.h"
#include "modules/login/views/login_view.h"
#include "pagekit/controller.h"
#include "support/qstring_printer.h"
#include "support/stalled_listener.h"

#include <QTcpServer>

using namespace nettest;
using app::HttpUtil;

namespace {

/// Counts the attempts of a request (first send and re-sends alike).
struct AttemptCounter : http::Interceptor
{
    int attempts = 0;
    // Counts before handing on, so an attempt that never gets a connection is counted too; the
    // server's request count would miss it. Without the call to next() the request would stop
    // here.
    void onRequest(http::Request request, const http::RequestHandler &handler) override
    {
        ++attempts;
        handler.next(std::move(request));
    }
};

/// A loopback URL on which nothing listens, so connecting is refused.
QUrl refusingUrl()
{
    QTcpServer probe;
    // With no port given, listen() takes a free one that the system picks.
    probe.listen(QHostAddress::LocalHost);
    // Read while the probe still listens: serverPort() is 0 for a server that does not.
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

using HttpUtilTest = NetFixture;

} // namespace

// The reply is the envelope's "data" object with the envelope's "code" put in as "status", or -1
// if there is no code. Codes 0, 200 and 30002 show nothing; the other codes tried show "msg". A
// null or absent msg falls back to a fixed text, while an empty one shows nothing, so null and ""
// must stay distinct.
TEST_F(HttpUtilTest, EnvelopeRules)
{
    const struct
    {
        const char *name;
        QByteArray body;
        // The whole reply, compared as one object: "code" or "msg" slipping into it would fail the
        // case.
        QVariantMap expected;
        QStringList toasts;
    } cases[] = {
        {"success without data", R"({"code":0})", {{"status", 0}}, {}},
        {"success with data",
         R"({"code":0,"msg":"ok","data":{"a":1,"b":"x"}})",
         {{"a", 1}, {"b", "x"}, {"status", 0}},
         {}},
        {"update-check success is silent", R"({"code":200,"msg":"fine","data":null})", {{"status", 200}}, {}},
        {"caller-decides code is silent", R"({"code":30002,"msg":"later"})", {{"status", 30002}}, {}},
        {"other code shows msg", R"({"code":500,"msg":"库存不足"})", {{"status", 500}}, {"库存不足"}},
        {"other code without msg", R"({"code":7,"msg":null})", {{"status", 7}}, {"服务器错误"}},
        {"empty msg shows nothing", R"({"code":7,"msg":""})", {{"status", 7}}, {}},
        {"absent code", R"({"msg":"no code","data":{"a":2}})", {{"a", 2}, {"status", -1}}, {"no code"}},
        {"absent code and msg", R"({"data":{}})", {{"status", -1}}, {"服务器错误"}},
        {"data's own status is replaced", R"({"code":0,"data":{"status":9,"n":3}})", {{"status", 0}, {"n", 3}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(FakeHttpReply::json(c.body));
        toasts.clear();
        // Puts another text between two cases, so a toast that equals the previous case's counts
        // as new; NoConnectivitySendsNothing shows that the same text twice in a row is recorded
        // once.
        app::CommonUtil::showToast("-");
        toasts.clear();
        const HttpUtil::Reply reply = post("/shop/order/count");
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(*reply, QJsonObject::fromVariantMap(c.expected));
        EXPECT_EQ(reply->value("status").toInt(), c.expected.value("status").toInt());
        EXPECT_EQ(toasts, c.toasts);
    }
    // A code the app reports to the user is still a delivered reply: even code 500 leaves no error
    // record.
    EXPECT_TRUE(httpErrors().isEmpty());
}

// Three ways a body can miss the envelope: no JSON at all, a top-level array, and an envelope
// whose "data" is an array. The caller gets no value for any of them, although the HTTP exchange
// itself went well.
TEST_F(HttpUtilTest, UnreadableRepliesFailAsUnknown)
{
    const QByteArray bodies[] = {"not json", R"([1,2])", R"({"code":0,"data":[1]})"};
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.constData());
        // Empties the records, so the check for exactly one below speaks of this body alone.
        app::LogUtil::resetForTesting();
        server.clearRequests();
        // A fallback rather than one queued reply: if the client did send the POST again, it would
        // meet the same body and the count would show 2.
        server.setFallback(FakeHttpReply::text(body));
        toasts.clear();
        EXPECT_FALSE(post("/x").has_value());
        EXPECT_EQ(server.requestCount(), 1) << "a POST that reached the server is not sent again";
        // value() gives an empty string for an index out of range, so with no toast at all this
        // fails as a comparison instead of reading index -1.
        EXPECT_EQ(toasts.value(toasts.size() - 1), "未知错误");
        EXPECT_EQ(httpErrors().size(), 1);
        // Another text in between, so the next body's identical toast is not taken for a repeat.
        app::CommonUtil::showToast("-");
    }
    // A GET may be read again: three attempts.
    server.clearRequests();
    // The fallback is still the last body of the loop, the envelope with an array as its data, so
    // all attempts fail alike.
    EXPECT_FALSE(get("/x").has_value());
    // The first send and two re-sends: 1 + 2 = 3.
    EXPECT_EQ(server.requestCount(), 3);
}

// Whether a request is sent again depends on how far it got. A connection that was never made
// allows three attempts even for a POST; a receive time-out or an error status ends after one; a
// reset ends a POST after one but lets a GET go again. However many attempts there were, the user
// sees a single toast.
TEST_F(HttpUtilTest, TransportFailuresShowOneToastPerKind)
{
    StalledListener stalled;
    ASSERT_TRUE(stalled.isValid());
    // The rows replace just the path by resolving "/a" against this URL; host and port stay.
    const QUrl refused = refusingUrl();

    struct Case
    {
        const char *name;
        http::Method method;
        QUrl url;
        // For the rows whose URL is not the server's, the default reply is a mere placeholder that
        // no request asks for.
        FakeHttpReply reply;
        int attempts; // -1: a GET Qt may write twice by itself; three writes at most in all
        QString toast;
        QString recordType; // empty: no "http_error" record
        // Left empty where the record's text is not checked; the record's type still is.
        QString recordText;
    };
    const Case cases[] = {
        {"connection refused", http::Method::post, refused.resolved(QUrl("/a")), {}, 3, "未知错误", "UNKNOWN", {}},
        {"connect time-out", http::Method::post, stalled.url("/a"), {}, 3, "连接超时", {}, {}},
        {"receive time-out",
         http::Method::post,
         server.url("/a"),
         FakeHttpReply::withAction(FakeHttpReply::Action::hang),
         1,
         "响应超时",
         {},
         {}},
        {"receive time-out of a GET",
         http::Method::get,
         server.url("/a"),
         FakeHttpReply::withAction(FakeHttpReply::Action::hang),
         1,
         "响应超时",
         {},
         {}},
        {"error status", http::Method::post, server.url("/a"), FakeHttpReply::text("gone", 404), 1, "系统出现异常",
         "ERROR", "Http status error [404]"},
        {"reset after a POST was sent",
         http::Method::post,
         server.url("/a"),
         FakeHttpReply::withAction(FakeHttpReply::Action::reset),
         1,
         "未知错误",
         "UNKNOWN",
         {}},
        {"reset after a GET was sent",
         http::Method::get,
         server.url("/a"),
         FakeHttpReply::withAction(FakeHttpReply::Action::reset),
         -1,
         "未知错误",
         "UNKNOWN",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app::LogUtil::resetForTesting();
        // Set anew for each row as the fallback, so re-sends get the same treatment as the first
        // attempt.
        server.setFallback(c.reply);
        server.clearRequests();
        app::CommonUtil::showToast("-");
        toasts.clear();
        // Shared, because the client goes away once its request has ended, and the count is read
        // after that.
        auto counter = std::make_shared<AttemptCounter>();
        const HttpUtil::Reply reply = await([&](QObject *context, HttpUtil::Done done) {
            // A client of its own for the row, so the counter can be added before the request is
            // sent and sees its first attempt.
            HttpUtil *util = HttpUtil::create();
            util->client()->addInterceptor(counter);
            if (c.method == http::Method::get)
                util->get(c.url.toString(), {}, context, std::move(done), true);
            else
                util->post(c.url.toString(), QVariantMap{{"k", "v"}}, context, std::move(done), {.useLoading = true});
        });
        EXPECT_FALSE(reply.has_value());
        // A write that Qt repeats by itself does not pass the interceptors, so the counter may
        // stay below the server's count. For the row marked -1 the server's count is therefore
        // bounded, from 2 to 3, and the counter need only have seen one attempt.
        if (c.attempts >= 0) {
            EXPECT_EQ(counter->attempts, c.attempts);
        } else {
            EXPECT_GE(counter->attempts, 1);
            EXPECT_GE(server.requestCount(), 2) << "a GET that was sent is tried again";
            EXPECT_LE(server.requestCount(), 3);
        }
        EXPECT_EQ(toasts, QStringList{c.toast});
        // The requests of both branches asked for the overlay, so this shows that a failure takes
        // it away as a success does.
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
        const QVariantList errors = httpErrors();
        if (c.recordType.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty());
        } else {
            // Stops here on a wrong count, since at(0) below needs an element.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(errors.at(0).toMap().value("type").toString(), c.recordType);
            if (!c.recordText.isEmpty()) {
                EXPECT_EQ(errors.at(0).toMap().value("msg").toString(), c.recordText);
            }
        }
    }
}

// The server closes on the first GET and answers the second. The caller sees the second answer
// alone: the failure that was made good leaves no toast and no error record.
TEST_F(HttpUtilTest, ReSentGetDeliversTheLaterAnswer)
{
    server.enqueue(FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply));
    server.enqueue(FakeHttpReply::json(R"({"code":0,"data":{"n":1}})"));
    const HttpUtil::Reply reply = get("/b");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("n").toInt(), 1);
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(httpErrors().isEmpty());
}

// Connectivity is looked at before sending. With "none" both calls end without a value and without
// reaching the server, though the server is ready to answer.
TEST_F(HttpUtilTest, NoConnectivitySendsNothing)
{
    platform.connectivity = "none";
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    EXPECT_FALSE(post("/x", QVariantMap{}, {.useLoading = true}).has_value());
    EXPECT_FALSE(get("/x", {}, true).has_value());
    EXPECT_EQ(server.requestCount(), 0);
    // One check for each of the two calls: the result of the first is not reused for the second.
    EXPECT_EQ(platform.connectivityChecks, 2);
    // Two failures, yet one entry: the second toast has the same text as the one before it.
    EXPECT_EQ(toasts, QStringList{"网络故障,请检查手机网络状况"});
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());

    // Unknown, other kinds and a failing check all count as connected.
    for (const QString &kind : {QString("unknown"), QString("other"), QString("mobile"), QString()}) {
        SCOPED_TRACE(kind.toStdString());
        platform.connectivity = kind;
        // Each kind is counted from zero, so exactly one request is expected in every round.
        server.clearRequests();
        EXPECT_TRUE(post("/x").has_value());
        EXPECT_EQ(server.requestCount(), 1);
    }
}

TEST_F(HttpUtilTest, LoadingOverlayIsShownWhileTheRequestRuns)
{
    // The delay keeps the request open after the server has received it, which is the moment the
    // overlay is sampled.
    server.setFallback(FakeHttpReply::json(R"({"code":0})").delayed(100ms));
    bool sawLoading = false;
    // Declared after sawLoading and so destroyed before it: the connection is cut while the
    // variable the lambda writes to still exists. The server belongs to the fixture and outlives
    // both.
    QObject watcher;
    QObject::connect(&server, &FakeHttpServer::requestReceived, &watcher,
                     [&] { sawLoading = app::CommonUtil::isLoadingShowing(); });
    EXPECT_TRUE(post("/x", QVariantMap{}, {.useLoading = true}).has_value());
    EXPECT_TRUE(sawLoading);
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
}

// Nobody deletes the client that create() returns; it goes by itself when its request has ended. A
// QPointer is needed to see that, as it turns null when the object is deleted. Code that keeps a
// plain pointer past the end of the request would be left with a dangling one.
TEST_F(HttpUtilTest, ClientGoesAwayWhenItsRequestHasEnded)
{
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    QPointer<HttpUtil> util = HttpUtil::create();
    bool called = false;
    util->post("/x", QVariantMap{}, nullptr, [&](const HttpUtil::Reply &reply) { called = reply.has_value(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return util.isNull(); }, kWaitMs));
    EXPECT_TRUE(called) << "a request without a context always delivers";
}

// Here the context object is destroyed while the reply is still 200 ms away. The continuation must
// not run, since what it refers to may have gone with the context, but the client still has to end
// and to take its overlay with it.
TEST_F(HttpUtilTest, DroppedContextLeavesNoOverlayAndNoCall)
{
    server.setFallback(FakeHttpReply::json(R"({"code":0})").delayed(200ms));
    // Lives outside the inner block because the lambda holds a reference to it, and a late call,
    // which is the fault looked for, would still have to find it.
    bool called = false;
    QPointer<HttpUtil> util = HttpUtil::create();
    {
        QObject context;
        util->post("/x", QVariantMap{}, &context, [&](const HttpUtil::Reply &) { called = true; },
                   {.useLoading = true});
        // Makes sure the request is under way before the block ends; otherwise the context might
        // go before anything was sent.
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
        EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return util.isNull(); }, kWaitMs));
    // Longer than the reply's 200 ms delay, so a call that came with the reply would have happened
    // by now.
    QTest::qWait(300);
    EXPECT_FALSE(called);
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
}

// The session headers go out as a pair: uid and token are both there or both absent. The steps
// build on one another, from no login, to a user id alone, to a full login with a push id, and
// then to a URL outside the server's base address.
TEST_F(HttpUtilTest, IdentityHeaders)
{
    FakeHttpServer other;
    ASSERT_TRUE(other.listen());
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    // Code 200 is one of the silent ones and comes back as status 200, so the reply can be told
    // from the first server's 0.
    other.setFallback(FakeHttpReply::json(R"({"code":200})"));

    // Before login: no uid or token; no rid before the push service answered.
    ASSERT_TRUE(post("/a").has_value());
    FakeHttpRequest sent = server.requests().constLast();
    EXPECT_EQ(sent.header("app_name"), "torvi_station_master");
    EXPECT_EQ(sent.header("platform"), "ios");
    EXPECT_EQ(sent.header("version"), "2.3.1.45");
    EXPECT_EQ(sent.header("device"), "iPhone14,2");
    EXPECT_TRUE(sent.header("uid").isNull());
    EXPECT_TRUE(sent.header("token").isNull());
    EXPECT_TRUE(sent.header("rid").isNull());

    // A user id without a token sends neither.
    logIn(12, std::nullopt);
    ASSERT_TRUE(get("/a").has_value());
    EXPECT_TRUE(server.requests().constLast().header("uid").isNull());
    EXPECT_TRUE(server.requests().constLast().header("token").isNull());

    logIn(12, QStringLiteral("tok-123"));
    app::setPushRegistrationId("rid-9");
    ASSERT_TRUE(get("/a").has_value());
    sent = server.requests().constLast();
    EXPECT_EQ(sent.header("uid"), "12");
    EXPECT_EQ(sent.header("token"), "tok-123");
    EXPECT_EQ(sent.header("rid"), "rid-9");

    // A whole URL on another host (the update check) never carries the session.
    const HttpUtil::Reply update = get(other.url("/version/check").toString());
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->value("status").toInt(), 200);
    sent = other.requests().constLast();
    EXPECT_TRUE(sent.header("uid").isNull());
    EXPECT_TRUE(sent.header("token").isNull());
    EXPECT_EQ(sent.header("app_name"), "torvi_station_master");

    // No device name known: no "device" header.
    platform.deviceModel.clear();
    // Started after the model was cleared, so that whatever the service reads at its start is
    // already empty.
    startUserService();
    ASSERT_TRUE(post("/a").has_value());
    EXPECT_TRUE(server.requests().constLast().header("device").isNull());
}

// The same map goes out as a form body and as a query and must come back the same. The text
// "1+1=2&b" holds the characters that have a meaning of their own there: a bare "+" is read as a
// space, and a bare "&" would split the pair in two.
TEST_F(HttpUtilTest, FormAndQueryEncodingKeepsSpecialCharacters)
{
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    const QVariantMap data{{"expr", "1+1=2&b"}, {"name", "张三 李四"}, {"n", 10}};
    ASSERT_TRUE(post("/form", data).has_value());
    const FakeHttpRequest sent = server.requests().constLast();
    EXPECT_TRUE(sent.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    // Checked on the raw body: "+" becomes %2B, "=" becomes %3D and "&" becomes %26. A round trip
    // alone would not show which side did the escaping.
    EXPECT_TRUE(sent.body.contains("expr=1%2B1%3D2%26b"));
    const QList<QPair<QString, QString>> expected{{"expr", "1+1=2&b"}, {"n", "10"}, {"name", "张三 李四"}};
    QList<QPair<QString, QString>> form = sent.form();
    // Sorted, so the order in which the fields are sent does not matter. By key that gives expr,
    // n, name; the number 10 arrives as the text "10".
    std::sort(form.begin(), form.end());
    EXPECT_EQ(form, expected);

    ASSERT_TRUE(get("/query", data).has_value());
    QList<QPair<QString, QString>> query = server.requests().constLast().query();
    std::sort(query.begin(), query.end());
    EXPECT_EQ(query, expected);

    ASSERT_TRUE(
        post("/json", QVariantList{QVariantMap{{"a", "张"}}}, {.contentType = http::contentType::kJson}).has_value());
    const FakeHttpRequest json = server.requests().constLast();
    EXPECT_TRUE(json.header("Content-Type").startsWith("application/json"));
    // Compared as parsed values, which leaves spacing and the way non-ASCII characters are escaped
    // open.
    EXPECT_EQ(QJsonDocument::fromJson(json.body).toVariant(), QVariant(QVariantList{QVariantMap{{"a", "张"}}}));
}

namespace {

/// The lines of the category "app.http" while it lives.
struct HttpLogLines
{
    // Keeps the handler that was there, for the destructor to put back. Two of these must
    // therefore end in the reverse order of their making, as locals do.
    HttpLogLines() { previous = qInstallMessageHandler(&HttpLogLines::record); }
    ~HttpLogLines() { qInstallMessageHandler(previous); }
    // Static because Qt takes a plain function pointer, which cannot carry an object. Messages of
    // other categories are dropped while this is installed; they are not passed to the previous
    // handler.
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        // The category may be null, so it is tested before it is compared.
        if (context.category && QLatin1String(context.category) == QLatin1String("app.http"))
            lines().append(message);
    }
    // One list for all instances, and it outlives them. A test therefore clears it before it
    // starts to record, or it would also count lines of an earlier round.
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }
    QtMessageHandler previous = nullptr;
};

} // namespace

// A long text within a value is cut in the log line but not in the reply the caller gets. The text
// goes out in the request and comes back in the reply, so one line has to cut it twice.
TEST_F(HttpUtilTest, AHugeReplyIsLoggedCutAndDeliveredWhole)
{
    // Four characters repeated 25600 times make the 102400 characters named in the expected mark
    // below. The mark counts characters, not bytes: in UTF-8 this text takes three times as many.
    const QString huge = QStringLiteral("望京花园").repeated(25600);
    server.route(
        "POST", "/user/communities",
        FakeHttpReply::json(
            QJsonDocument(QJsonObject{{"code", 0},
                                      {"data", QJsonObject{{"communities",
                                                            QJsonArray{QJsonObject{{"id", 402}, {"name", huge}}}}}}})
                .toJson(QJsonDocument::Compact)));
    app::HttpUtil::setTimingForTesting({kConnectTimeout, 10s, kRetryDelay}); // a large body on a loaded machine
    HttpLogLines::lines().clear();
    HttpLogLines log;
    const HttpUtil::Reply reply = post("/user/communities", QVariantMap{{"remark", huge}});
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("communities").toArray().at(0).toObject().value("name").toString(), huge)
        << "the caller gets the text whole";
    const QStringList lines = HttpLogLines::lines();
    // Stops on any other count, since constFirst() below needs a line. The text shown on failure
    // is limited, as an uncut line would be enormous.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').left(2000).toStdString();
    const QString &line = lines.constFirst();
    EXPECT_LT(line.size(), 3000) << "the logged line holds the reply's and the request's texts cut";
    // Two marks, one for "remark" in the request's data and one for "name" in the reply.
    EXPECT_EQ(line.count(QStringLiteral("… (102400 characters)")), 2) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("402"))) << "the rest of the reply is logged as it came";
}

// The console line of a POST ends at a limit of its own, a few thousand characters, while it is
// written: a reply or data of many small values costs the UI thread what the line costs. Where
// the reply is cut, the line says how long it was.
TEST_F(HttpUtilTest, AConsoleLineEndsAtItsOwnLimitAndSaysHowLongTheReplyWas)
{
    // One-digit values: none is long enough to be cut by itself, so a limit on single texts cannot
    // shorten this list. With its commas and brackets, 20000 of them make 40001 bytes, far above
    // the 5000 characters allowed to the line.
    const auto numbers = [](int count) {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(i % 10);
        return list;
    };
    const auto envelope = [](const QJsonObject &data) {
        return QJsonDocument(QJsonObject{{"code", 0}, {"msg", ""}, {"data", data}}).toJson(QJsonDocument::Compact);
    };
    // The large part is in the request here. Its row expects the small reply to stand whole at the
    // end of the line, so the data must not use up the reply's room.
    QVariantList manyIds;
    for (int i = 0; i < 20000; ++i)
        manyIds.append(i);
    const struct
    {
        const char *what;
        QVariant data;
        QByteArray reply;
        // Picks the ending to expect: the note with the reply's length, or the reply itself.
        bool replyCut;
    } cases[] = {
        {"a short exchange is written whole", QVariantMap{{"period", 1}}, envelope({{"finishedCount", 3}}), false},
        {"a small reply of many numbers", QVariantMap{{"period", 1}}, envelope({{"counts", numbers(20000)}}), true},
        {"a large reply of many numbers", QVariantMap{{"period", 1}}, envelope({{"counts", numbers(300000)}}), true},
        {"data of many values", QVariantMap{{"ids", manyIds}}, envelope({{"finishedCount", 3}}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.enqueue(FakeHttpReply::json(c.reply));
        HttpLogLines::lines().clear();
        // Made anew in each round, after the list is cleared; its destructor puts the previous
        // handler back before the next round starts.
        HttpLogLines log;
        ASSERT_TRUE(post("/shop/order/history", c.data).has_value());
        const QStringList lines = HttpLogLines::lines();
        ASSERT_EQ(lines.size(), 1);
        const QString &line = lines.constFirst();
        EXPECT_TRUE(line.startsWith(QStringLiteral("post success--url------ /shop/order/history")))
            << line.left(200).toStdString();
        EXPECT_LT(line.size(), 5000) << "the line has no end of its own";
        // Measured on the body as the server sent it, envelope included, and not on the part of it
        // that was logged.
        const QString said = QStringLiteral("… (%1 bytes in all)").arg(c.reply.size());
        if (c.replyCut)
            EXPECT_TRUE(line.endsWith(said)) << line.right(200).toStdString();
        else
            EXPECT_TRUE(line.endsWith(QStringLiteral(R"({"finishedCount":3,"status":0})")))
                << line.right(200).toStdString();
    }
}

// Code 1001 still delivers its reply, data included, and on top of that ends the login. The user
// model is dropped from storage, the socket is closed and the page stack shrinks to one login
// page. A setting that is not part of the login stays.
TEST_F(HttpUtilTest, ExpiredLoginLogsOut)
{
    logIn(12, QStringLiteral("tok"));
    // Set before the log-out to show below that clearing the login leaves this setting alone.
    userService->setUseKeyControl(true);
    auto socket = pagekit::Container::instance().find<app::SocketIoService>();
    socket->startCon(12, QStringLiteral("tok"));
    ASSERT_NE(socket->currentSocket(), nullptr);
    // A QPointer, as the log-out may delete the socket as well as close it; the check below
    // accepts either.
    QPointer<socketio::Socket> oldSocket = socket->currentSocket();

    auto &navigator = pagekit::Navigator::instance();
    navigator.to([] { return std::make_unique<app::HomeView>(); });
    navigator.to([] { return std::make_unique<app::LoginView>(); });
    // The stack is now home, login, home. A login page that is already in the middle must not lead
    // to two of them, nor leave a page beneath the one shown.
    navigator.to([] { return std::make_unique<app::HomeView>(); });
    ASSERT_EQ(navigator.depth(), 3);

    server.route("POST", "/shop/order/count",
                 FakeHttpReply::json(R"({"code":1001,"msg":"token invalid","data":{"x":1}})"));
    const HttpUtil::Reply reply = post("/shop/order/count");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->value("status").toInt(), 1001);
    EXPECT_EQ(reply->value("x").toInt(), 1);

    EXPECT_FALSE(userService->isLoggedIn());
    EXPECT_FALSE(userService->userDataBox()->contains(app::UserService::kUserModelKey));
    EXPECT_TRUE(userService->useKeyControl());
    EXPECT_EQ(socket->currentSocket(), nullptr);
    EXPECT_TRUE(!oldSocket || oldSocket->isClosed());
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.currentRoute(), "/LoginView");
    EXPECT_EQ(navigator.topRoute()->transition(), pagekit::Route::Transition::None);
    // The order counts: first the server's message, then the notice of the log-out.
    EXPECT_EQ(toasts, (QStringList{"token invalid", "登录已过期"}));
}

namespace {

/// A page's controller; closed by taking its registration away, as when its route is removed.
class PageController : public pagekit::Controller
{
};

/// Registers a new page controller, outside any route.
std::shared_ptr<PageController> openPage()
{
    // The caller shares ownership with the container. Removing the registration closes the
    // controller but does not destroy it, which gives the tests a page that is closed while its
    // object still exists.
    return pagekit::Container::instance().put(std::make_unique<PageController>(), pagekit::Container::Scope::Permanent);
}

} // namespace

// Unlike a destroyed context, the page here is still a valid object when the reply comes, so a
// check for deletion alone would let the continuation run. What the client does by itself, the
// toasts and the log-out, does not depend on the page.
TEST_F(HttpUtilTest, AReplyAfterItsPageClosedRunsOnlyTheClientsOwnPart)
{
    logIn(12, QStringLiteral("tok"));
    auto &navigator = pagekit::Navigator::instance();
    navigator.to([] { return std::make_unique<app::HomeView>(); });
    server.route("POST", "/shop/order/count",
                 FakeHttpReply::json(R"({"code":1001,"msg":"token invalid"})").delayed(200ms));
    const std::shared_ptr<PageController> page = openPage();
    bool ran = false;
    QPointer<HttpUtil> util = HttpUtil::create();
    util->post("/shop/order/count", QVariantMap{}, page.get(), [&](const HttpUtil::Reply &) { ran = true; },
               {.useLoading = true});
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    pagekit::Container::instance().remove<PageController>(); // the page closes; its object lives on
    ASSERT_TRUE(page->isClosed());

    // The client going away marks the end of the request. Checking the flag sooner would prove
    // nothing, as the reply might still be on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return util.isNull(); }, kWaitMs));
    EXPECT_FALSE(ran) << "the continuation of a closed page is dropped";
    // The client's own part still ran: the server's message, the log-out and its toast.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.currentRoute() == "/LoginView"; }, kWaitMs));
    EXPECT_EQ(toasts, (QStringList{"token invalid", "登录已过期"}));
    EXPECT_FALSE(userService->isLoggedIn());
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
}

namespace {

/// Replies held back to keep requests in flight, and a receive time-out well above them (the
/// fixture's 300 ms would end a held request on a loaded machine).
constexpr auto kHeld = 300ms;
void allowHeldReplies()
{
    // The three values are the connect time-out, the receive time-out and the delay before a
    // re-send; the first and the last stay as the fixture has them.
    app::HttpUtil::setTimingForTesting({kConnectTimeout, 10s, kRetryDelay});
}

/// Counts the login pages pushed, however the stack is replaced.
struct LoginPagesPushed
{
    LoginPagesPushed()
    {
        // The lambda keeps a pointer to this object, so the connection is tied to the member
        // "context" and ends with it. Counting pushes shows more than looking at the stack: two
        // login pages that replace each other would still leave a depth of 1.
        QObject::connect(&pagekit::Navigator::instance(), &pagekit::Navigator::routePushed, &context,
                         [this](pagekit::Route *route, bool) {
                             if (route->name() == QLatin1String("/LoginView"))
                                 ++count;
                         });
    }
    QObject context;
    int count = 0;
};

} // namespace

// All six requests are sent with the same login and held for 300 ms, so their 1001 replies arrive
// close together. The first ends the login; the others find it already ended, reach their callers
// and do nothing more.
TEST_F(HttpUtilTest, SeveralExpiredRepliesInFlightAreOneLogOut)
{
    logIn(12, QStringLiteral("tok"));
    auto &navigator = pagekit::Navigator::instance();
    navigator.to([] { return std::make_unique<app::HomeView>(); });
    LoginPagesPushed loginPages;
    allowHeldReplies();
    // The home's requests, all sent with a login the server has just ended.
    server.route("POST", "/shop/order/count",
                 FakeHttpReply::json(R"({"code":1001,"msg":"登录已失效,请重新登录"})").delayed(kHeld));
    constexpr int kRequests = 6;
    QObject context;
    QList<int> statuses;
    for (int i = 0; i < kRequests; ++i)
        HttpUtil::create()->post("/shop/order/count", QVariantMap{}, &context, [&](const HttpUtil::Reply &reply) {
            // A missing value becomes -1, so a request that failed could not pass for one that
            // heard 1001.
            statuses.append(reply ? reply->value("status").toInt() : -1);
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return statuses.size() == kRequests; }, kWaitMs));
    QTest::qWait(50); // a second log-out would come by now

    EXPECT_EQ(statuses, QList<int>(kRequests, 1001)) << "every caller still hears of the expired login";
    // Had a second reply shown its message, that message would follow the log-out's text, so it
    // would not be a plain repeat and would appear here.
    EXPECT_EQ(toasts, (QStringList{"登录已失效,请重新登录", "登录已过期"}));
    EXPECT_EQ(loginPages.count, 1);
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.currentRoute(), "/LoginView");
    EXPECT_FALSE(userService->isLoggedIn());
}

// A 1001 may end just the login its own request was sent with. The cases change the parts of that
// login one at a time: "tok2" is the same user with a new token, and user 13 keeps the old token
// "tok". Comparing only the user id or only the token would therefore fail one of them.
TEST_F(HttpUtilTest, AnExpiredReplyToALoginThatHasEndedChangesNothing)
{
    const struct
    {
        const char *name;
        std::function<void()> end; // how the login of the request in flight ends
        bool loggedInAfter;        // a new login is live when the reply comes
        // Pages pushed by the ending itself: a log-out pushes one, a shop switch none. Any more
        // would come from the late reply.
        int loginPages;
    } cases[] = {
        {"the user logged out",
         [] { app::LogoutFlow::logoutOf(app::LogoutFlow::liveSession(), QStringLiteral("退出登录")); }, false, 1},
        {"the user logged out and in again",
         [this] {
             app::LogoutFlow::logoutOf(app::LogoutFlow::liveSession(), QStringLiteral("退出登录"));
             logIn(12, QStringLiteral("tok2"));
         },
         true, 1},
        {"another login replaced it (a shop switch)", [this] { logIn(13, QStringLiteral("tok")); }, true, 0},
    };
    allowHeldReplies();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(12, QStringLiteral("tok"));
        auto &navigator = pagekit::Navigator::instance();
        // Replaces the stack left by the previous case, so each starts on the home page.
        navigator.offAll([] { return std::make_unique<app::HomeView>(); });
        server.route("POST", "/shop/vehicle/travel_plan",
                     FakeHttpReply::json(R"({"code":1001,"msg":"登录已失效,请重新登录"})").delayed(kHeld));
        server.clearRequests();
        std::optional<int> status;
        QObject context;
        HttpUtil::create()->post(
            "/shop/vehicle/travel_plan", QVariantMap{}, &context,
            [&](const HttpUtil::Reply &reply) { status = reply ? reply->value("status").toInt() : -1; });
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
        // Made after the request is under way and before the login ends, so it counts that
        // log-out's page and anything the late reply might add.
        LoginPagesPushed loginPages;
        c.end();
        // Taken after the login has ended: the late reply must leave the user on that page,
        // whether login or home.
        const QString routeBefore = navigator.currentRoute();
        // Drops the toast of the log-out itself, so that an empty list below speaks of the reply
        // alone.
        toasts.clear();

        ASSERT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, kWaitMs));
        QTest::qWait(50);
        // The continuation still gets the code; just the client's own reaction is left out.
        EXPECT_EQ(status, 1001);
        EXPECT_EQ(toasts, QStringList()) << "neither the server's message nor 登录已过期";
        EXPECT_EQ(loginPages.count, c.loginPages);
        EXPECT_EQ(navigator.currentRoute(), routeBefore);
        EXPECT_EQ(userService->isLoggedIn(), c.loggedInAfter);
        app::CommonUtil::showToast(QStringLiteral("-"));
    }
}

// A log-out names the login it is meant to end. If that login is no longer the live one, the call
// does nothing, so two ways of logging out that overlap show one login page and one set of toasts.
TEST_F(HttpUtilTest, ALogOutTheServerConfirmsAfterAnExpiredReplyLoggedOutIsNotRunAgain)
{
    logIn(12, QStringLiteral("tok"));
    auto &navigator = pagekit::Navigator::instance();
    navigator.to([] { return std::make_unique<app::HomeView>(); });
    // The log-out button takes the login it ends when it asks the server to end it ...
    const app::UserSession session = app::LogoutFlow::liveSession();
    // Guards the test itself: an empty session would not stand for the login that is ended below.
    EXPECT_FALSE(session.token.isEmpty());
    // ... and before the server's answer comes, another request's 1001 logs out.
    server.route("POST", "/shop/order/count", FakeHttpReply::json(R"({"code":1001,"msg":"登录已失效,请重新登录"})"));
    ASSERT_TRUE(post("/shop/order/count").has_value());
    ASSERT_EQ(navigator.currentRoute(), "/LoginView");
    // Counts from here, after the login page of the first log-out, so 0 is expected next and 1
    // after the second login is logged out.
    LoginPagesPushed loginPages;

    app::LogoutFlow::logoutOf(session, QStringLiteral("退出登录"));
    QTest::qWait(50);
    EXPECT_EQ(loginPages.count, 0);
    // No "退出登录" has been added: the call with the old session showed nothing either.
    EXPECT_EQ(toasts, (QStringList{"登录已失效,请重新登录", "登录已过期"}));

    // A log-out of the login that is live still runs.
    logIn(12, QStringLiteral("tok3"));
    navigator.offAll([] { return std::make_unique<app::HomeView>(); });
    app::LogoutFlow::logoutOf(app::LogoutFlow::liveSession(), QStringLiteral("退出登录"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.currentRoute() == "/LoginView"; }, kWaitMs));
    EXPECT_EQ(loginPages.count, 1);
    EXPECT_EQ(toasts.constLast(), "退出登录");
    EXPECT_FALSE(userService->isLoggedIn());
}

// Three requests with three kinds of context are in flight when a page closes. The one with no
// page runs its continuation, the one of the closed page does not, and the one of a page still
// open does.
TEST_F(HttpUtilTest, AFlowsRequestOutlivesThePageThatStartedItAndAnOpenPageGetsItsReply)
{
    server.setFallback(FakeHttpReply::json(R"({"code":0,"data":{"n":1}})").delayed(100ms));
    const std::shared_ptr<PageController> closing = openPage();
    // Not registered with the container, so removing the registered controller of the same type
    // does not touch it.
    PageController open; // never closed
    bool flowRan = false;
    bool closingRan = false;
    std::optional<int> seenByOpen;
    HttpUtil::create()->post("/user/logout", QVariantMap{}, HttpUtil::kNoPage,
                             [&](const HttpUtil::Reply &reply) { flowRan = HttpUtil::succeeded(reply); });
    HttpUtil::create()->post("/a", QVariantMap{}, closing.get(), [&](const HttpUtil::Reply &) { closingRan = true; });
    HttpUtil::create()->get("/b", {}, &open,
                            [&](const HttpUtil::Reply &reply) { seenByOpen = reply ? reply->value("n").toInt() : -1; });
    // All three must have been received before the page closes, or the test would be about sending
    // and not about replies.
    ASSERT_TRUE(server.waitForRequests(3, std::chrono::milliseconds(kWaitMs)));
    pagekit::Container::instance().remove<PageController>(); // the page that started the flow closes

    EXPECT_TRUE(QTest::qWaitFor([&] { return flowRan && seenByOpen.has_value(); }, kWaitMs));
    EXPECT_EQ(seenByOpen, 1);
    // The other two have been delivered by now; this gives the third, sent along with them, time
    // to show a wrong call.
    QTest::qWait(100);
    EXPECT_FALSE(closingRan);
}

namespace {

/// The login on screen ends while a request of it is in flight: the user logs out.
void logOutNow()
{
    // Reads the session at the time of the call, so whoever is logged in then is logged out. The
    // toast it leaves, "退出登录", is why the tables below expect that text.
    app::LogoutFlow::logoutOf(app::LogoutFlow::liveSession(), QStringLiteral("退出登录"));
}

/// Answers `path` with `first` for its first request (after each reset) and `again` for the
/// re-sends after it.
struct FirstAndAgain
{
    int seen = 0;
    void route(FakeHttpServer &server, const QString &path, FakeHttpReply first, FakeHttpReply again)
    {
        // The post-increment makes the first request see 0 and get `first`; the next see 1, 2 and
        // so on and get `again`. The handler keeps a pointer to this object, which must live as
        // long as the server may use the route, and callers set `seen` back to 0 for each round.
        server.route(path, [this, first, again](const FakeHttpRequest &) { return seen++ == 0 ? first : again; });
    }
};

} // namespace

// Once a login has ended, the login page (or the next login's pages) is on screen: a request of
// the ended login that fails shows nothing there, though its failure is still logged. A request
// sent without a login, the login page's own, shows its toast as always.
TEST_F(HttpUtilTest, AFailedRequestOfAnEndedLoginShowsNoToastAndTheLoginPagesOwnStillDoes)
{
    const QString closedPath = QStringLiteral("/order/closed");
    FirstAndAgain closed;
    // The first answer waits for release(), which leaves time to end the login. The later ones
    // close at once, since release() is called a single time and a held re-send would never end.
    closed.route(server, closedPath, FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply).heldBack(),
                 FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply));
    server.route("POST", "/order/refused", FakeHttpReply::json(R"({"code":500,"msg":"服务器繁忙"})").heldBack());
    server.route("POST", "/order/gone", FakeHttpReply::text("gone", 404).heldBack());
    // Never answered, so it needs no release: the receive time-out set below ends it.
    server.route("POST", "/order/slow", FakeHttpReply::withAction(FakeHttpReply::Action::hang));
    // Long enough for the log-out to come first on a loaded machine.
    app::HttpUtil::setTimingForTesting({kConnectTimeout, 1500ms, kRetryDelay});

    // Four failures times three logins make twelve rounds. Each failure brings its own toast and
    // record type, while the login alone decides whether the toast is shown.
    const struct
    {
        const char *name;
        http::Method method;
        QString path;
        bool held; // false: it ends by itself (a time-out)
        QString toast;
        QString recordType; // empty: no "http_error" record
    } failures[] = {
        {"the server's message", http::Method::post, "/order/refused", true, "服务器繁忙", {}},
        {"an error status", http::Method::post, "/order/gone", true, "系统出现异常", "ERROR"},
        {"a receive time-out", http::Method::post, "/order/slow", false, "响应超时", {}},
        {"a GET closed unanswered (re-sent unless its login has ended)", http::Method::get, closedPath, true,
         "未知错误", "UNKNOWN"},
    };
    const struct
    {
        const char *name;
        bool sentLoggedIn;
        std::function<void()> whileInFlight;
        bool shown;
    } logins[] = {
        {"sent without a login (the login page's own request)", false, [] {}, true},
        {"the user logged out", true, [] { logOutNow(); }, false},
        {"the user logged out and in again", true,
         [this] {
             logOutNow();
             logIn(12, QStringLiteral("tok2"));
         },
         false},
    };
    auto &navigator = pagekit::Navigator::instance();
    for (const auto &login : logins) {
        for (const auto &failure : failures) {
            SCOPED_TRACE(std::string(login.name) + ", " + failure.name);
            // Each round starts logged out and with an empty page stack, whatever the previous one
            // left behind.
            userService->clearLoginStorage({});
            navigator.reset();
            if (login.sentLoggedIn)
                logIn(12, QStringLiteral("tok"));
            closed.seen = 0;
            server.clearRequests();
            app::LogUtil::resetForTesting();
            app::CommonUtil::showToast(QStringLiteral("-"));
            toasts.clear();
            HttpLogLines::lines().clear();
            HttpLogLines log;

            bool ended = false;
            QObject context;
            const HttpUtil::Done done = [&](const HttpUtil::Reply &) { ended = true; };
            if (failure.method == http::Method::get)
                HttpUtil::create()->get(failure.path, {}, &context, done);
            else
                HttpUtil::create()->post(failure.path, QVariantMap{}, &context, done);
            ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
            // Confirms which identity the request went out with: a token if it was sent logged in,
            // none otherwise.
            EXPECT_EQ(server.requests().at(0).header("token").isEmpty(), !login.sentLoggedIn);
            // Must come before the release: the failure has to find the login already ended.
            login.whileInFlight();
            if (failure.held) {
                EXPECT_EQ(server.release(failure.path), 1);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));

            // Built in the order of events: the log-out comes first, then the failure. For "an
            // error status" this gives "系统出现异常" without a login and just "退出登录" after a log-out.
            QStringList expected;
            if (login.sentLoggedIn)
                expected.append(QStringLiteral("退出登录"));
            if (login.shown)
                expected.append(failure.toast);
            EXPECT_EQ(toasts, expected);
            // Logged all the same: the console line and, for the kinds that keep one, the record.
            const QStringList lines = HttpLogLines::lines();
            // One line that names the path is enough; how many lines there are is left open.
            EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
                return line.contains(failure.path);
            })) << lines.join('\n').toStdString();
            const QVariantList errors = httpErrors();
            if (failure.recordType.isEmpty()) {
                EXPECT_TRUE(errors.isEmpty());
            } else {
                // One record at most for a request, also for the GET that is sent several times
                // when it was made without a login.
                ASSERT_EQ(errors.size(), 1);
                EXPECT_EQ(errors.at(0).toMap().value("type").toString(), failure.recordType);
            }
        }
    }
}

namespace {

/// The last link of a request's chain: sees each attempt as the app's step lets it go out (with
/// its identity headers set), counts them and, on the first, runs `whileFirst`, then fails that
/// attempt as a refused connection when `refuseFirst` (a request that never reached the server).
struct FirstAttemptHook : http::Interceptor
{
    bool refuseFirst = false;
    std::function<void()> whileFirst;
    int attempts = 0;
    void onRequest(http::Request request, const http::RequestHandler &handler) override
    {
        // Later attempts pass untouched and are just counted, so the hook acts once for a request.
        if (attempts++ > 0) {
            handler.next(std::move(request));
            return;
        }
        // Runs once the identity headers are set and before the attempt is passed on. If it ends
        // the login, this attempt still carries the old identity and the change shows in a re-send
        // at the earliest. It has to be set: calling an empty std::function throws.
        whileFirst();
        if (refuseFirst)
            handler.reject(http::Error::make(http::ErrorKind::connectionRefused, QStringLiteral("Connection refused"),
                                             request, true));
        else
            handler.next(std::move(request));
    }
};

/// The identity a request reached the server with.
app::UserSession sessionOf(const FakeHttpRequest &request)
{
    // A request without the two headers equals a default UserSession, which stands for "made
    // without a login" in the test below.
    return {request.header("uid"), request.header("token")};
}

} // namespace

// A request keeps the login it was made with. A re-send goes out as whoever is logged in when it
// is sent, so once that login has ended the request is not sent again: its first failure is its
// end, logged and not shown. A request made without a login is re-sent as always.
TEST_F(HttpUtilTest, ARequestOfAnEndedLoginIsNotSentAgain)
{
    // The same values as logIn(12, "tok") in the loop, for comparison with what the server
    // received.
    const app::UserSession first{"12", "tok"};
    // Every attempt under the identity the request was made with fails; any other identity is
    // answered, as the server answers another user.
    app::UserSession madeWith;
    const auto failUnderMadeWith = [&](const FakeHttpReply &fail) {
        // Takes madeWith by reference: the routes are set once, before the loop, and must see the
        // value each round assigns. The reply to fail with is copied, as the outer call's argument
        // is gone by the time a request comes.
        return [&madeWith, fail](const FakeHttpRequest &request) {
            return sessionOf(request) == madeWith ? fail : FakeHttpReply::json(R"({"code":0,"data":{"n":1}})");
        };
    };
    // A GET that gets an answer nobody can read is a failure that allows a re-send, so the first
    // attempt does reach the server here.
    server.route("/order/read", failUnderMadeWith(FakeHttpReply::text("not an envelope")));
    // The hook refuses the POST's first attempt; only a re-send could get this far. It is then
    // closed unanswered, which ends the POST.
    server.route("/order/write",
                 failUnderMadeWith(FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply)));

    const struct
    {
        const char *name;
        http::Method method;
        QString path;
        bool refuseFirst;
    } failures[] = {
        {"a GET whose reply could not be read", http::Method::get, "/order/read", false},
        {"a POST refused before it was sent", http::Method::post, "/order/write", true},
    };
    // Example: a request made without a login is re-sent after user 13 has logged in. It then
    // carries 13 and "tok2", which differs from the empty identity it was made with, so the server
    // answers it and no toast appears. A request of user 12 in the same position is not re-sent,
    // since it would go out as somebody else.
    const struct
    {
        const char *name;
        bool sentLoggedIn;
        std::function<void()> whileFirst;
        bool sentAgain;
        bool answered; // a re-send under another identity than the first attempt's is answered
        QStringList toasts;
    } logins[] = {
        {"its login is still live", true, [] {}, true, false, {"未知错误"}},
        {"made without a login (the login page's own)", false, [] {}, true, false, {"未知错误"}},
        {"made without a login; the user logs in meanwhile",
         false,
         [this] { logIn(13, QStringLiteral("tok2")); },
         true,
         true,
         {}},
        {"the user logged out", true, [] { logOutNow(); }, false, false, {"退出登录"}},
        {"the user logged out and another logged in",
         true,
         [this] {
             logOutNow();
             logIn(13, QStringLiteral("tok2"));
         },
         false,
         false,
         {"退出登录"}},
        {"another login replaced it (a shop switch)",
         true,
         [this] { logIn(13, QStringLiteral("tok")); },
         false,
         false,
         {}},
    };
    auto &navigator = pagekit::Navigator::instance();
    for (const auto &failure : failures) {
        for (const auto &login : logins) {
            SCOPED_TRACE(std::string(failure.name) + ", " + login.name);
            userService->clearLoginStorage({});
            navigator.reset();
            if (login.sentLoggedIn)
                logIn(12, QStringLiteral("tok"));
            // Set before the request is sent, as the server's handlers decide by it from the first
            // attempt on.
            madeWith = login.sentLoggedIn ? first : app::UserSession{};
            server.clearRequests();
            app::LogUtil::resetForTesting();
            app::CommonUtil::showToast(QStringLiteral("-"));
            toasts.clear();

            auto hook = std::make_shared<FirstAttemptHook>();
            hook->refuseFirst = failure.refuseFirst;
            hook->whileFirst = login.whileFirst;
            const HttpUtil::Reply reply = await([&](QObject *context, HttpUtil::Done done) {
                HttpUtil *util = HttpUtil::create();
                // Added to the client before it sends, and after whatever create() has set up, so
                // the hook sees the request with its identity headers.
                util->client()->addInterceptor(hook);
                if (failure.method == http::Method::get)
                    util->get(failure.path, {}, context, std::move(done));
                else
                    util->post(failure.path, QVariantMap{{"k", "v"}}, context, std::move(done));
            });
            QTest::qWait(3 * kRetryDelay.count()); // a re-send would have come by now

            QList<app::UserSession> reached;
            // Counts requests to the path under test alone, so others that a log-in or log-out may
            // cause do not matter.
            for (const FakeHttpRequest &request : server.requests()) {
                if (request.path == failure.path)
                    reached.append(sessionOf(request));
            }
            EXPECT_EQ(reply.has_value(), login.answered);
            if (login.sentAgain) {
                EXPECT_GE(hook->attempts, 2);
                // A refused first attempt never reaches the server, so one request there is
                // already the re-send. Otherwise the first attempt is there too and two are
                // needed.
                EXPECT_GE(reached.size(), failure.refuseFirst ? 1 : 2) << "the re-send reached the server";
            } else {
                EXPECT_EQ(hook->attempts, 1);
                // The first attempt alone reached the server, as the login it was made with: none
                // went as the next login, or as nobody.
                EXPECT_EQ(reached.isEmpty(), failure.refuseFirst);
                for (const app::UserSession &session : reached) {
                    EXPECT_EQ(session, first) << session.uid.constData() << " " << session.token.constData();
                }
                // The failure that started the re-sends is the answer: logged, not shown.
                EXPECT_EQ(httpErrors().size(), 1);
            }
            // An ended login leaves at most the log-out's own toast, and a shop switch leaves
            // none.
            EXPECT_EQ(toasts, login.toasts);
        }
    }
}

// The same holds for the first attempt: a request whose login ends while the network is looked
// at goes out no more, neither as the next login nor as nobody.
TEST_F(HttpUtilTest, ARequestWhoseLoginEndsBeforeItGoesOutIsNotSent)
{
    // The server would answer whatever came, so a request that did go out would show both as a
    // value and in the request count.
    server.setFallback(FakeHttpReply::json(R"({"code":0,"data":{"n":1}})"));
    const struct
    {
        const char *name;
        // Run by the fixture's platform during the connectivity check, between the call to post()
        // and the sending.
        std::function<void()> whileChecking;
        QStringList toasts;
    } ends[] = {
        {"the user logged out", [] { logOutNow(); }, {"退出登录"}},
        {"the user logged out and another logged in",
         [this] {
             logOutNow();
             logIn(13, QStringLiteral("tok2"));
         },
         {"退出登录"}},
    };
    for (const auto &c : ends) {
        SCOPED_TRACE(c.name);
        pagekit::Navigator::instance().reset();
        logIn(12, QStringLiteral("tok"));
        server.clearRequests();
        app::CommonUtil::showToast(QStringLiteral("-"));
        toasts.clear();
        platform.whileChecking = c.whileChecking;
        // The counter runs on through the whole test, so the value before the call is needed to
        // see one more check.
        const int checks = platform.connectivityChecks;
        EXPECT_FALSE(post("/order/x").has_value());
        // Taken away again, so that later checks, such as that of the last request below, do not
        // end a login.
        platform.whileChecking = {};
        EXPECT_EQ(platform.connectivityChecks, checks + 1) << "the login ended while the network was looked at";
        QTest::qWait(3 * kRetryDelay.count());
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_EQ(toasts, c.toasts);
        // Nothing was sent and nothing failed, so there is no record, unlike a request that ended
        // after a failed first attempt.
        EXPECT_TRUE(httpErrors().isEmpty());
    }
    // A request of the live login goes out as ever.
    server.clearRequests();
    // The login here is the one the last case left, user 13 with "tok2".
    EXPECT_TRUE(post("/order/x").has_value());
    EXPECT_EQ(server.requestCount(), 1);
}

// The log-out takes the loading overlay away with the ended login's pages, though requests of
// that login that showed it are still in flight.
TEST_F(HttpUtilTest, TheLogOutHidesTheLoadingOverlayOfTheEndedLoginsRequests)
{
    server.route("POST", "/order/list", FakeHttpReply::json(R"({"code":0})").heldBack());
    server.route("POST", "/shop/order/count", FakeHttpReply::json(R"({"code":1001,"msg":"登录已失效,请重新登录"})"));
    const struct
    {
        const char *name;
        std::function<void()> end;
    } ends[] = {
        {"the user logs out", [] { logOutNow(); }},
        {"a reply says the login has expired",
         [] { HttpUtil::create()->post("/shop/order/count", QVariantMap{}, HttpUtil::kNoPage, {}); }},
    };
    auto &navigator = pagekit::Navigator::instance();
    for (const auto &c : ends) {
        SCOPED_TRACE(c.name);
        navigator.reset();
        logIn(12, QStringLiteral("tok"));
        server.clearRequests();
        bool ended = false;
        QObject context;
        HttpUtil::create()->post("/order/list", QVariantMap{}, &context, [&](const HttpUtil::Reply &) { ended = true; },
                                 {.useLoading = true});
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
        ASSERT_TRUE(app::CommonUtil::isLoadingShowing());

        c.end();
        // Waited for, since the second way of ending goes through the server and is not done when
        // end() returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.currentRoute() == "/LoginView"; }, kWaitMs));
        // Shows that the held request is still open, so the overlay checked next went with the
        // log-out and not with that request's end.
        EXPECT_FALSE(ended);
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing()) << "the login page is not covered while they run";

        EXPECT_EQ(server.release("/order/list"), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));
        // The late end must not bring the overlay back over the login page either.
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
    }
}

// The overlay is one flag. Once the login page's own request has shown it, a request of the
// ended login that ends, however it ends, leaves it to that request.
TEST_F(HttpUtilTest, ARequestOfAnEndedLoginLeavesTheOverlayOfTheLoginPagesRequest)
{
    // Declared before the loop, because the route set here keeps a pointer to it for all cases.
    FirstAndAgain closed;
    closed.route(server, "/order/closed",
                 FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply).heldBack(),
                 FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply));
    server.route("POST", "/order/answered", FakeHttpReply::json(R"({"code":0})").heldBack());
    server.route("POST", "/order/refused", FakeHttpReply::json(R"({"code":500,"msg":"服务器繁忙"})").heldBack());
    server.route("POST", "/order/gone", FakeHttpReply::text("gone", 404).heldBack());
    server.route("POST", "/order/slow", FakeHttpReply::withAction(FakeHttpReply::Action::hang));
    server.route("POST", "/order/dropped", FakeHttpReply::json(R"({"code":0})").heldBack());
    server.route("POST", "/user/login", FakeHttpReply::json(R"({"code":0})").heldBack());

    // How the old request comes to its end: its held answer is let go, its receive time-out
    // strikes, or its context is destroyed.
    enum class End { Released, TimesOut, ItsPageGoes };
    const struct
    {
        const char *name;
        http::Method method;
        QString path;
        End end;
    } cases[] = {
        {"answered", http::Method::post, "/order/answered", End::Released},
        {"the server's message", http::Method::post, "/order/refused", End::Released},
        {"an error status", http::Method::post, "/order/gone", End::Released},
        {"a receive time-out", http::Method::post, "/order/slow", End::TimesOut},
        {"a GET closed unanswered, then re-sent twice", http::Method::get, "/order/closed", End::Released},
        {"its page goes away", http::Method::post, "/order/dropped", End::ItsPageGoes},
    };
    auto &navigator = pagekit::Navigator::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        navigator.reset();
        logIn(12, QStringLiteral("tok"));
        closed.seen = 0;
        server.clearRequests();
        // The ended login's request times out, if it does, while the login request still runs.
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 1500ms, kRetryDelay});

        bool endedOld = false;
        // On the heap, so the case in which the page goes away can destroy it in the middle of the
        // round.
        auto oldContext = std::make_unique<QObject>();
        QPointer<HttpUtil> oldClient = HttpUtil::create();
        const HttpUtil::Done oldDone = [&](const HttpUtil::Reply &) { endedOld = true; };
        if (c.method == http::Method::get)
            oldClient->get(c.path, {}, oldContext.get(), oldDone, true);
        else
            oldClient->post(c.path, QVariantMap{}, oldContext.get(), oldDone, {.useLoading = true});
        ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
        // This hides the overlay the old request had shown. The overlay seen below was therefore
        // put up by the login request.
        logOutNow();
        ASSERT_EQ(navigator.currentRoute(), "/LoginView");

        // The login page's request, sent without a login, shows the overlay.
        app::HttpUtil::setTimingForTesting({kConnectTimeout, 10s, kRetryDelay});
        bool endedLogin = false;
        QObject loginContext;
        HttpUtil::create()->post("/user/login", QVariantMap{{"phone", "13800000001"}}, &loginContext,
                                 [&](const HttpUtil::Reply &) { endedLogin = true; }, {.useLoading = true});
        ASSERT_TRUE(app::CommonUtil::isLoadingShowing());
        // The old request and the login request, counted since the clearing at the start of the
        // round.
        ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));

        switch (c.end) {
        case End::Released:
            EXPECT_EQ(server.release(c.path), 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return endedOld; }, kWaitMs));
            break;
        case End::TimesOut:
            ASSERT_TRUE(QTest::qWaitFor([&] { return endedOld; }, kWaitMs));
            break;
        case End::ItsPageGoes:
            oldContext.reset();
            // With its context gone the continuation never runs, so endedOld would stay false; the
            // client's deletion marks the end instead.
            ASSERT_TRUE(QTest::qWaitFor([&] { return oldClient.isNull(); }, kWaitMs));
            break;
        }
        // Without this the next check would mean little: a login request that had ended would have
        // hidden the overlay itself.
        ASSERT_FALSE(endedLogin) << "the login request had ended first";
        EXPECT_TRUE(app::CommonUtil::isLoadingShowing()) << "the login request still runs";

        EXPECT_EQ(server.release("/user/login"), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return endedLogin; }, kWaitMs));
        // The request that showed the overlay last is the one that takes it away.
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
        server.release(c.path); // the dropped request's reply, that nobody waits for
    }
}
