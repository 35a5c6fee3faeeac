/*
 * Starts the user service against fake native method channels and a JSON file in a temporary
 * directory, then checks what it restored, what it told the bridge and what it stored. A test may
 * write the store first; start() then installs the channel handlers, points a new service at the
 * directory and waits for init to call back. Store content, package name and bridge choice
 * therefore have to be set before start(). The later tests change the user through the setters and
 * watch notifications, stored keys and whether a login session taken earlier still counts as live.
 */
#include "env/app_settings.h"
#include "env/env.h"
#include "kvstore/container.h"
#include "services/user_service.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using app::UserModel;
using app::UserService;

namespace {

/// Native halves as the service sees them: package and device information, and a message
/// bridge that records what it receives.
struct FakePlatform
{
    // The package_info handler reads this field when a call arrives, so a test can change it
    // between two starts.
    QString packageName = "com.torvi.stationmaster";
    // One map per received call, with "method" and "args", in order of arrival. Entries pile up
    // over several starts in one test until the test clears them.
    QVariantList bridgeCalls;
    // Read only by install(), so changing it after start() has no effect on the service already
    // running.
    bool bridgeInstalled = true;

    // The handlers that read fields capture `this`, so they are usable only while this object
    // lives. start() runs install() before it builds each service, which points the channels at
    // the current test's object.
    void install()
    {
        auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
        toolkit::MethodChannel("bootvane/package_info", platform)
            .setMethodCallHandler([this](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                r.success(QVariantMap{{"packageName", packageName}, {"version", "2.3.1"}, {"buildNumber", "45"}});
            });
        toolkit::MethodChannel("bootvane/device_info", platform)
            .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                r.success(QVariantMap{{"model", "iPhone14,2"}});
            });
        toolkit::MethodChannel bridge("message_bridge", platform);
        if (bridgeInstalled) {
            bridge.setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                bridgeCalls.append(QVariantMap{{"method", call.method}, {"args", call.arguments}});
                r.success();
            });
        } else {
            // An empty handler is set, rather than the channel being skipped, so that one
            // registered by an earlier install() on the same messenger does not stay in place.
            bridge.setMethodCallHandler({});
        }
    }
};

struct UserServiceTest : ::testing::Test
{
    QTemporaryDir dir;
    FakePlatform platform;

    // Replaces the whole file, since WriteOnly truncates it. The QFile closes when the helper
    // returns, so the text is on disk before a service reads it. A failed ASSERT leaves only this
    // helper, not the calling test.
    void writeStore(const QJsonObject &content)
    {
        QFile file(dir.filePath("user_data.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(content).toJson());
    }

    std::unique_ptr<UserService> start()
    {
        platform.install();
        auto service = std::make_unique<UserService>();
        service->setStorageDirectory(dir.path());
        bool done = false;
        service->init([&] { done = true; });
        // EXPECT rather than ASSERT, because ASSERT_* needs a function returning void. If init
        // does not call back within two seconds the test fails here but still gets its service.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
        QTest::qWait(20); // let fire-and-forget bridge calls arrive
        return service;
    }
};

} // namespace

TEST_F(UserServiceTest, EmptyStoreStartsLoggedOutAndTellsTheBridgeNothing)
{
    auto service = start();
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_EQ(service->currentUser(), UserModel());
    EXPECT_FALSE(service->inReview());
    EXPECT_FALSE(service->isWorking());
    EXPECT_FALSE(service->useKeyControl());
    // An empty list means something only because start() has already waited 20 ms for late bridge
    // calls.
    EXPECT_TRUE(platform.bridgeCalls.isEmpty());
    EXPECT_EQ(service->appVersion(), "2.3.1");
    EXPECT_EQ(service->appBuildNumber(), "45");
    EXPECT_EQ(service->deviceModel(), "iPhone14,2");
}

TEST_F(UserServiceTest, StoredUserWithTokenIsRestoredAndHandedToTheBridge)
{
    writeStore({{"USER_MODEL_KEY", QJsonObject{{"id", 12}, {"token", "secret-token"}, {"userType", 7}}},
                {"IS_WORKING", true},
                {"IS_KEY_CONTROL_MODE", true},
                {"IS_INREVIEW", true}});
    auto service = start();
    EXPECT_TRUE(service->isLoggedIn());
    EXPECT_EQ(service->currentUser().id, 12);
    EXPECT_TRUE(service->isWorking());
    EXPECT_TRUE(service->useKeyControl());
    EXPECT_TRUE(service->inReview());
    ASSERT_EQ(platform.bridgeCalls.size(), 1);
    const QVariantMap call = platform.bridgeCalls.at(0).toMap();
    EXPECT_EQ(call.value("method").toString(), "setLoginInfo");
    // The id is stored as the number 12 but reaches the bridge as the text "12".
    EXPECT_EQ(call.value("args").toMap(), (QVariantMap{{"uid", "12"}, {"token", "secret-token"}}));
}

TEST_F(UserServiceTest, UserWithoutTokenIsRestoredButNotHandedOver)
{
    writeStore({{"USER_MODEL_KEY", QJsonObject{{"id", 5}, {"userType", 2}}}});
    auto service = start();
    EXPECT_FALSE(service->isLoggedIn());
    // The user data is restored even though the missing token means nobody is logged in.
    EXPECT_EQ(service->currentUser().userType, 2);
    EXPECT_TRUE(platform.bridgeCalls.isEmpty());
}

// Each case lacks one half of a login: the first has no id, the second has an id but a token of
// length zero. Both have to end as logged out with a silent bridge.
TEST_F(UserServiceTest, AUserWithoutBothIdAndTokenIsNobody)
{
    const struct
    {
        const char *name;
        QJsonObject user;
    } cases[] = {
        {"token but no id", {{"token", "t"}, {"userType", 2}}},
        {"empty token", {{"id", 4}, {"token", ""}, {"userType", 2}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded calls outlive a round, so without this a call from the first case would
        // also fail the second.
        platform.bridgeCalls.clear();
        writeStore({{"USER_MODEL_KEY", c.user}});
        auto service = start();
        EXPECT_FALSE(service->isLoggedIn());
        EXPECT_TRUE(platform.bridgeCalls.isEmpty()) << "nothing handed to the bridge";
    }
}

TEST_F(UserServiceTest, CorruptStoreStartsLoggedOut)
{
    QFile file(dir.filePath("user_data.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside the key "tok", so it cannot be parsed as JSON.
    file.write("{\"USER_MODEL_KEY\": {\"id\": 1, \"tok");
    // Closing flushes the buffered text. This QFile stays in scope during start(), so its
    // destructor would be too late.
    file.close();
    auto service = start();
    EXPECT_FALSE(service->isLoggedIn());
}

TEST_F(UserServiceTest, MissingBridgeIsIgnored)
{
    platform.bridgeInstalled = false;
    // With both id and token present the service has a login to hand over, so this start does meet
    // the channel without a handler.
    writeStore({{"USER_MODEL_KEY", QJsonObject{{"id", 3}, {"token", "t"}}}});
    auto service = start();
    EXPECT_TRUE(service->isLoggedIn());
}

// Only a package name with "dev" as its whole last part after a dot gives the development host.
// ".dev2" and ".develop" merely begin that way, and a bare "dev" has no dot before it.
TEST_F(UserServiceTest, BuildFlavourPicksTheApiHost)
{
    const struct
    {
        const char *package;
        bool dev;
    } cases[] = {{"com.torvi.stationmaster.dev", true},
                 {"com.torvi.stationmaster.dev2", false},
                 {"com.torvi.stationmaster.develop", false},
                 {"com.torvi.stationmaster", false},
                 {"dev", false}};
    for (const auto &c : cases) {
        platform.packageName = c.package;
        app::setEnv();
        auto service = start();
        EXPECT_EQ(service->isDevBuild(), c.dev) << c.package;
        EXPECT_EQ(app::apiBaseUrl(),
                  c.dev ? app::AppSettings::developmentApiBaseUrl() : app::AppSettings::productionApiBaseUrl())
            << c.package;
    }
}

TEST_F(UserServiceTest, SettersWriteTheStoreAndClearLoginStorageKeepsKeyControl)
{
    auto service = start();
    UserModel user;
    user.id = 9;
    user.token = QStringLiteral("tok");
    user.shopName = QStringLiteral("A");
    int changes = 0;
    QObject::connect(service.get(), &UserService::currentUserChanged, [&] { ++changes; });
    service->setCurrentUser(user);
    service->setCurrentUser(user); // a whole model set again still notifies
    EXPECT_EQ(changes, 2);
    service->setShopName(QStringLiteral("B"));
    EXPECT_EQ(changes, 2) << "setShopName changes the user in place without notifying";
    EXPECT_EQ(service->currentUser().shopName, QStringLiteral("B"));
    service->setUseKeyControl(true);
    service->setInReview(true);
    auto *box = service->userDataBox();
    // The shop name "B" is in the store although setShopName sent no notification, so writing does
    // not depend on the signal.
    EXPECT_EQ(box->read("USER_MODEL_KEY").toObject().value("shopName").toString(), "B");

    bool called = false;
    service->clearLoginStorage([&] { called = true; });
    // Checked with no waiting in between, so the callback has to run before clearLoginStorage
    // returns.
    EXPECT_TRUE(called);
    EXPECT_FALSE(service->isLoggedIn());
    EXPECT_FALSE(box->contains("USER_MODEL_KEY"));
    EXPECT_FALSE(box->contains("IS_WORKING"));
    EXPECT_FALSE(box->contains("IS_INREVIEW"));
    EXPECT_TRUE(box->read("IS_KEY_CONTROL_MODE").toBool());
    EXPECT_TRUE(service->useKeyControl());

    // The next start keeps the steering mode and nothing else.
    ASSERT_TRUE(box->flush());
    // The first service goes away before the second opens the same directory; the flush above has
    // put its content on disk by then.
    service.reset();
    auto again = start();
    EXPECT_FALSE(again->isLoggedIn());
    EXPECT_TRUE(again->useKeyControl());
    EXPECT_FALSE(again->inReview());
}

// A login ends when the user leaves it or another takes its place, and only a login can end.
TEST_F(UserServiceTest, ASessionIsLiveUntilItsLoginEnds)
{
    auto service = start();
    // Passing std::nullopt leaves the field unset, which is how a case builds a user without a
    // token.
    const auto logIn = [&](std::optional<qint64> id, std::optional<QString> token) {
        UserModel user;
        user.id = id;
        user.token = token;
        service->setCurrentUser(user);
    };
    EXPECT_TRUE(service->liveSession().isNone()) << "nobody logged in";
    logIn(12, QStringLiteral("tok"));
    // Held by value, so it keeps id "12" and token "tok" while the cases below change the current
    // user.
    const app::UserSession taken = service->liveSession();
    EXPECT_EQ(taken, (app::UserSession{"12", "tok"}));
    EXPECT_TRUE(service->isLive(taken));

    const struct
    {
        const char *name;
        std::function<void()> change;
        bool live;
    } cases[] = {
        {"unchanged", [] {}, true},
        {"the same user set again (the shop name changed)", [&] { logIn(12, QStringLiteral("tok")); }, true},
        {"another token for the same user", [&] { logIn(12, QStringLiteral("tok2")); }, false},
        {"another user with the same token", [&] { logIn(13, QStringLiteral("tok")); }, false},
        {"logged out", [&] { service->clearLoginStorage(); }, false},
        {"a user without a token", [&] { logIn(12, std::nullopt); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same login, because the one before may have changed the user
        // or logged out.
        logIn(12, QStringLiteral("tok"));
        c.change();
        EXPECT_EQ(service->isLive(taken), c.live);
        // For a real session the two answers are opposites; the loop below shows that for an
        // incomplete one both are false.
        EXPECT_EQ(service->hasEnded(taken), !c.live);
        EXPECT_EQ(service->liveSession() == taken, c.live);
    }
    // No login is never live, and never ends.
    for (const app::UserSession &none : {app::UserSession{}, app::UserSession{"12", ""}, app::UserSession{"", "tok"}}) {
        // Somebody is logged in here, so the answers come from the incomplete session and not from
        // an empty service.
        logIn(12, QStringLiteral("tok"));
        EXPECT_FALSE(service->isLive(none));
        EXPECT_FALSE(service->hasEnded(none));
    }
}
