/*
 * Checks how an incoming app link becomes a page and how links reach the app at all. The handler
 * tests start from a link string, have the vehicle looked up on a fake server, and judge the
 * result by the navigator's route, the toasts and what the launcher opened. Each handled link
 * yields a flag raised by the handler's finished signal, which marks the end of the run. The
 * plugin tests feed links in through launch options, a local socket and openUrl, and read them
 * back in order from one stream. Environment variables steer the return schemes and the server's
 * name, so they are set before the code that reads them.
 */
#include "support/push_links_fixture.h"

#include "data/models/vehicle_models.h"
#include "links/client/incoming_links.h"
#include "links/links_channel.h"
#include "links/native/links_plugin.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

using namespace pushlinks;
using app::LinkHandler;

namespace {

// The return address here is what the launcher tests expect to see opened, query included, and
// vehicleId 7 comes back as the id of the page's VehicleModel.
const QByteArray kOperateInfo = R"({"code":0,"data":{"name":"T-07","vehicleId":7,"bleName":"TV-BLE-07",
    "rtnScheme":"https://caller.example/back?from=torvi"}})";

/// The link handler against the fake server, adapter and launcher.
class LinkHandlerTest : public PushLinksFixture
{
protected:
    void SetUp() override
    {
        PushLinksFixture::SetUp();
        // A successful lookup is the default for the class; a test that needs another reply calls
        // answer() again for the same path.
        answer("/oper_app/operate_info", FakeHttpReply::json(kOperateInfo));
    }

    /// Starts handling `link` and returns a flag that turns true when the handler is done.
    std::shared_ptr<bool> handle(const QString &link)
    {
        // The flag is shared because it has to outlive this function: the lambda holds one
        // reference and the caller another, so the signal may still come after a caller has
        // dropped its copy.
        auto done = std::make_shared<bool>(false);
        LinkHandler *handler = LinkHandler::handle(link);
        // The connection is made after handle() has returned, so the flag depends on finished
        // being emitted later, from the event loop. The handler is also the context object, which
        // ends the connection with it.
        QObject::connect(handler, &LinkHandler::finished, handler, [done] { *done = true; });
        return done;
    }

    static QString currentRoute() { return pagekit::Navigator::instance().currentRoute(); }
};

} // namespace

// A path segment equal to control gives the landscape page and one equal to control_new the
// portrait page; control wins even when it comes second, as in /control_new/control.
TEST(LinkPages, PathSegmentsAreComparedWholeAndControlWins)
{
    // The near misses would get past a substring search: controls and my_control_new contain the
    // words without being equal to them, and remote has control in its query alone. With three
    // slashes the host is empty, so control is a path segment there.
    const struct
    {
        const char *link;
        LinkHandler::Page page;
    } cases[] = {
        {"torvistation://open/control?bizId=1", LinkHandler::Page::Landscape},
        {"torvistation://open/app/control_new?x=1", LinkHandler::Page::Portrait},
        {"torvistation://open/control_new/control", LinkHandler::Page::Landscape},
        {"torvistation:///control", LinkHandler::Page::Landscape},
        {"torvistation://open/controls", LinkHandler::Page::None},
        {"torvistation://open/my_control_new", LinkHandler::Page::None},
        {"torvistation://open/remote?page=control", LinkHandler::Page::None},
        {"torvistation://control", LinkHandler::Page::None}, // a host, not a path segment
        {"", LinkHandler::Page::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(LinkHandler::pageFor(QUrl(QString::fromUtf8(c.link))), c.page);
    }
}

// A return URL needs more than a listed scheme: the rows include listed schemes that are still
// refused.
TEST(LinkReturnUrl, OnlyWebPagesAndAllowListedAppSchemesAreOpened)
{
    // callerapp is accepted through this list, while otherapp is absent from it and refused.
    qputenv("BOOTVANE_RETURN_SCHEMES", "http,https,callerapp,file");
    // QUrl lowercases the scheme while parsing, so CallerApp matches callerapp. The no-host row
    // has a listed scheme but an empty host, and the last row has no scheme at all, being parsed
    // as a relative path.
    const struct
    {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://caller.example/back", true},
        {"http://caller.example", true},
        {"callerapp://back?ok=1", true},
        {"CallerApp://back", true},
        {"otherapp://back", false},
        {"file:///etc/passwd", false}, // local, even when listed
        {"qrc:/qt/qml/App/AppRoot.qml", false},
        {"data:text/html,hi", false},
        {"javascript:alert(1)", false},
        {"torvistation://open/control?x=1", false}, // the app's own links would loop back
        {"https:///no-host", false},
        {"caller.example/back", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(LinkHandler::isReturnUrlAllowed(QUrl(QString::fromUtf8(c.url))), c.allowed);
    }
    qunsetenv("BOOTVANE_RETURN_SCHEMES");
    EXPECT_FALSE(LinkHandler::isReturnUrlAllowed(QUrl("callerapp://back")));
}

// Follows a link through the whole handler: overlay, lookup, page, and the return URL once the
// page has been left. The rows cover both pages and both ways of leaving.
TEST_F(LinkHandlerTest, OpensTheControlPageAndReturnsOnlyAfterThePageHasGone)
{
    // b%2B2 is an encoded plus sign, b+2 when decoded, so the first row would catch a query
    // decoded twice or encoded wrongly on its way to the server. The last row has no query, and
    // two empty lists are compared.
    const struct
    {
        const char *name;
        const char *link;
        const char *route;
        bool replace; // leave by replacement (the page's exit without a return URL) or by a pop
    } cases[] = {
        {"landscape, closed", "torvistation://open/control?token=t-1&bizId=b%2B2", "/VehicleBleControlView", false},
        {"portrait, closed", "torvistation://open/app/control_new?token=t-1", "/VehicleBleControlNewView", false},
        {"landscape, replaced", "torvistation://open/control", "/VehicleBleControlView", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a stack of one known page, which gives back() a page to return to.
        pagekit::Navigator::instance().reset();
        pagekit::Navigator::instance().to(pagekit::builder<app::ThirdVehicleInfoView>());
        // Both records are compared whole further down, one request and one launch, so nothing may
        // be left over from the previous row.
        server.clearRequests();
        device.launched.clear();
        const QUrl link(QString::fromUtf8(c.link));

        const auto done = handle(link.toString());
        // The event loop has not run since handle() returned, so the overlay must already be up by
        // then. It must be gone as soon as the page's route is current.
        EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == QLatin1String(c.route); }, kWaitMs));
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());

        // The link's query went to the server unchanged, as a GET.
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests().at(0).method, "GET");
        auto sent = server.requests().at(0).query();
        auto expected = QUrlQuery(link).queryItems(QUrl::FullyDecoded);
        // Sorting makes the order of the parameters irrelevant, while a missing, extra or repeated
        // one still fails the comparison.
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sent, expected);

        // The page gets the vehicle and the return URL, fades in and can't be swiped away.
        const pagekit::Route *page = pagekit::Navigator::instance().topRoute();
        const auto vehicle = page->arguments().value("vehicle").value<app::VehicleModel>();
        EXPECT_EQ(vehicle.id, 7);
        EXPECT_EQ(vehicle.name, "T-07");
        EXPECT_EQ(vehicle.bleName, "TV-BLE-07");
        EXPECT_EQ(page->arguments().value("returnScheme").toString(), "https://caller.example/back?from=torvi");
        EXPECT_EQ(page->transition(), pagekit::Route::Transition::FadeIn);
        EXPECT_FALSE(page->popGesture());

        // Nothing is opened while the page is up.
        QTest::qWait(20);
        // The short wait runs the event loop, so a launch queued while the page was opening would
        // show up here.
        EXPECT_TRUE(device.launched.isEmpty());
        EXPECT_FALSE(*done);

        // Replacing the page and popping it take different paths through the navigator, and the
        // handler has to notice both.
        if (c.replace)
            pagekit::Navigator::instance().off(pagekit::builder<app::ThirdVehicleInfoView>());
        else
            pagekit::Navigator::instance().back();
        ASSERT_TRUE(QTest::qWaitFor([&] { return *done; }, kWaitMs));
        // There is no further wait: the launch must be on record by the time the flag is seen.
        EXPECT_EQ(device.launched, QStringList{"https://caller.example/back?from=torvi"});
    }
}

// Covers links that name a control page but end before it opens. The two Bluetooth rows get a full
// reply with a return URL, and even so the launcher must stay unused.
TEST_F(LinkHandlerTest, EveryEarlyExitDismissesTheOverlayAndOpensNothing)
{
    const struct
    {
        const char *name;
        FakeHttpReply reply;
        bool bleSupported;
        const char *adapterState;
        // Compared as a whole list, so the empty one for missing Bluetooth LE means that this exit
        // is silent. The server's msg is shown as it is, and the adapter's state name is put
        // directly before the fixed hint.
        QStringList toasts;
    } cases[] = {
        {"no reply", FakeHttpReply::withAction(FakeHttpReply::Action::reset), true, "on", {"未知错误"}},
        {"server error", FakeHttpReply::json(R"({"code":4001,"msg":"链接已失效"})"), true, "on", {"链接已失效"}},
        {"no Bluetooth LE", FakeHttpReply::json(kOperateInfo), false, "on", {}},
        {"adapter turning off",
         FakeHttpReply::json(kOperateInfo),
         true,
         "turningOff",
         {"turningOff请检查蓝牙状态或蓝牙权限"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pagekit::Navigator::instance().reset();
        pagekit::Navigator::instance().to(pagekit::builder<app::ThirdVehicleInfoView>());
        // Reply and device state are set in every row, so that none inherits them from the row
        // before.
        answer("/oper_app/operate_info", c.reply);
        device.bleSupported = c.bleSupported;
        device.adapterState = QString::fromUtf8(c.adapterState);
        device.launched.clear();
        toasts.clear();

        const auto done = handle("torvistation://open/control?token=t-1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *done; }, kWaitMs));
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
        // The page put on the stack before the link is still the current one, so no control page
        // was pushed.
        EXPECT_EQ(currentRoute(), "/ThirdVehicleInfoView");
        EXPECT_TRUE(device.launched.isEmpty());
        EXPECT_EQ(toasts, c.toasts);
    }

    // Any other adapter state goes on: the control page waits for the adapter itself.
    for (const char *state : {"off", "unauthorized", "unavailable", "unknown", "turningOn"}) {
        SCOPED_TRACE(state);
        // Without this reset the control page of the previous state would still be current, and
        // the wait below would pass at once.
        pagekit::Navigator::instance().reset();
        answer("/oper_app/operate_info", FakeHttpReply::json(kOperateInfo));
        device.bleSupported = true;
        device.adapterState = QString::fromUtf8(state);
        // The flag is ignored because the handler does not finish while its page is up; the route
        // alone shows that the link went on.
        handle("torvistation://open/control_new");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return currentRoute() == QLatin1String("/VehicleBleControlNewView"); }, kWaitMs));
    }
}

// The link's path has no control segment, so no page opens and the handler goes from the reply
// straight to the return URL, which must pass the same kind of check as after a page.
TEST_F(LinkHandlerTest, ReturnUrlWithoutAPageIsOpenedAtOnceUnlessItIsRefused)
{
    // callerapp passes in the LinkReturnUrl test because the variable lists it there; this test
    // sets no list.
    const struct
    {
        const char *rtnScheme;
        QStringList launched;
    } cases[] = {
        {"https://caller.example/back", {"https://caller.example/back"}},
        {"file:///home/user/.ssh/id_rsa", {}},
        {"torvistation://open/control?again=1", {}},
        {"callerapp://back", {}}, // not on the allow-list
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rtnScheme);
        pagekit::Navigator::instance().reset();
        device.launched.clear();
        // Counts from zero in each row: the expected number of questions is the length of the
        // row's list, one for the https address and none for the other four.
        device.canLaunchQuestions = 0;
        answer("/oper_app/operate_info",
               FakeHttpReply::json(QJsonDocument(QJsonObject{{"code", 0},
                                                             {"data", QJsonObject{{"name", "T-07"},
                                                                                  {"vehicleId", 7},
                                                                                  {"bleName", "TV-BLE-07"},
                                                                                  {"rtnScheme", c.rtnScheme}}}})
                                       .toJson()));
        const auto done = handle("torvistation://open/elsewhere");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *done; }, kWaitMs));
        EXPECT_EQ(device.launched, c.launched);
        // A refused URL is not even offered to the launcher.
        EXPECT_EQ(device.canLaunchQuestions, c.launched.size());
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
    }
}

// The second link has no page of its own to wait for, so its return URL is opened at once. The
// first handler is still waiting for its page and must add no launch, hence the list of exactly
// one.
TEST_F(LinkHandlerTest, ALinkForThePageAlreadyShownPushesNoSecondPage)
{
    handle("torvistation://open/control");
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == QLatin1String("/VehicleBleControlView"); }, kWaitMs));
    // Taken once the first page is up, so any page pushed by the second link would raise the
    // depth.
    const int depth = pagekit::Navigator::instance().depth();
    device.launched.clear();
    const auto second = handle("torvistation://open/control");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *second; }, kWaitMs));
    EXPECT_EQ(pagekit::Navigator::instance().depth(), depth);
    EXPECT_EQ(device.launched, QStringList{"https://caller.example/back?from=torvi"});
}

/// The links plugin's native half: cold-start link, local server and a second start's hand-over.
class LinksPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs side by side from sharing a server; with another run's
        // server on the name, the first start here could be taken for a second one.
        serverName = QStringLiteral("bootvane-links-test-%1").arg(QCoreApplication::applicationPid());
        qputenv(plugins::links::kServerEnv, serverName.toUtf8());
        LinksPlugin::registerWithRegistrar(&registrar);
    }

    // Later tests in this process must not inherit the name.
    void TearDown() override { qunsetenv(plugins::links::kServerEnv); }

    QString serverName;
    // Uses the binding's own messenger, whereas the later registrars in the test get one end of a
    // separate pair, which keeps their plugin instances apart from this one.
    toolkit::PluginRegistrar registrar{QStringLiteral("LinksPlugin"),
                                       &toolkit::Binding::ensureInitialized().platformMessenger()};
};

// Sends four links by four ways into one list that only grows. Each step waits for one more entry
// and then checks the newest, so a link delivered twice would show up as a wrong entry at the next
// index.
TEST_F(LinksPluginTest, ColdStartLinkLocalSocketAndSecondStartReachTheStream)
{
    ASSERT_EQ(registrar.applicationDelegates().size(), 1);
    auto first = registrar.applicationDelegates().first();
    ASSERT_TRUE(first->didFinishLaunching({{"url", "torvistation://open/control?cold=1"}}));
    EXPECT_FALSE(first->launchHandedOver());

    // The cold-start link was kept until the app listened.
    QStringList links;
    // Declared after links and therefore destroyed before it, which matters because the callback
    // holds the list by reference.
    QObject context;
    const auto subscription = plugins::IncomingLinks::listen(&context,
                                                             [&](const QString &link) { links.append(link); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 1; }, kWaitMs));
    EXPECT_EQ(links.at(0), "torvistation://open/control?cold=1");

    // Another process of this user writes a link to the local server.
    QLocalSocket client;
    client.connectToServer(serverName);
    ASSERT_TRUE(client.waitForConnected(kWaitMs));
    // The newline ends the link and is not part of what the stream delivers.
    client.write("torvistation://open/app/control_new?via=socket\n");
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 2; }, kWaitMs));
    EXPECT_EQ(links.at(1), "torvistation://open/app/control_new?via=socket");
    client.disconnectFromServer();

    // A second start with a link (its own plugin registry) hands the link over and asks for the
    // launch to end there; an openUrl of the running app arrives the same way.
    QObject secondProcess;
    // The second instance lives in this same process, so it gets a messenger of its own; sharing
    // the first one's would blur which way the link took.
    auto *secondSide = toolkit::BinaryMessenger::createPair(&secondProcess).second;
    toolkit::PluginRegistrar secondRegistrar(QStringLiteral("LinksPlugin"), secondSide);
    LinksPlugin::registerWithRegistrar(&secondRegistrar);
    auto second = secondRegistrar.applicationDelegates().first();
    // Both starts return true here, so the result does not tell them apart; launchHandedOver()
    // does, false for the first and true for this one.
    ASSERT_TRUE(second->didFinishLaunching({{"url", "torvistation://open/control?second=1"}}));
    EXPECT_TRUE(second->launchHandedOver());
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 3; }, kWaitMs));
    EXPECT_EQ(links.at(2), "torvistation://open/control?second=1");

    // The return value tells whether the string was taken as a link. The refused one adds nothing,
    // so the opened link alone brings the list to four.
    EXPECT_TRUE(first->openUrl("torvistation://open/control?opened=1"));
    EXPECT_FALSE(first->openUrl("not a link"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 4; }, kWaitMs));
    EXPECT_EQ(links.at(3), "torvistation://open/control?opened=1");

    // A start without a link never hands over, even while the first instance runs.
    toolkit::PluginRegistrar thirdRegistrar(QStringLiteral("LinksPlugin"), secondSide);
    LinksPlugin::registerWithRegistrar(&thirdRegistrar);
    auto third = thirdRegistrar.applicationDelegates().first();
    ASSERT_TRUE(third->didFinishLaunching({}));
    EXPECT_FALSE(third->launchHandedOver());
}

// The socket's place follows from the environment: a bare name without a runtime folder, a full
// path inside it with one.
TEST_F(LinksPluginTest, TheSocketIsInTheRuntimeFolderWhenThereIsOne)
{
    // SetUp's explicit name has to go first, so that the name is built from the user and the
    // runtime folder.
    qunsetenv(plugins::links::kServerEnv);
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing; the restoring code at the end depends on that difference.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedUser = qgetenv("USER");
    // A fixed user gives the same expected name, ending in courier, on every machine.
    qputenv("USER", "courier");
    QTemporaryDir runtime; // made 0700, as a runtime folder must be
    ASSERT_TRUE(runtime.isValid());

    // Without a runtime folder the name is bare: the socket goes into the temporary folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(LinksPlugin::serverName(), "bootvane-links-courier");
    // A variable set to nothing counts as no folder, just like an unset one.
    qputenv("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(LinksPlugin::serverName(), "bootvane-links-courier");

    // With one, the server listens there.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString path = QDir(runtime.path()).filePath("bootvane-links-courier");
    EXPECT_EQ(LinksPlugin::serverName(), path);
    // This delegate was registered while SetUp's name was still in force, yet its server opens at
    // the new path, so the name is looked up at launch.
    auto delegate = registrar.applicationDelegates().first();
    ASSERT_TRUE(delegate->didFinishLaunching({}));
    EXPECT_TRUE(QFileInfo(path).exists());
    // On Unix, Qt places a server with a bare name in the temporary folder, so a file there would
    // mean that the runtime path was dropped.
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath("bootvane-links-courier")));
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(kWaitMs));
    client.abort();

    // Writing a null value back with qputenv would leave the variable set but empty, so a variable
    // that was unset is removed again.
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedUser.isNull())
        qunsetenv("USER");
    else
        qputenv("USER", savedUser);
}
