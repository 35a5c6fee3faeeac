/*
 * Checks the page that picks the API host at run time, with two local fake servers behind its
 * development and production entries. The tests open the page through the navigator, drive its
 * controller directly, and then compare the global base URL with what the controller reports; some
 * also send a real request to see which server receives it. The presets come from environment
 * variables, so these must be set before the page opens. The controller lives in the page
 * container, and a choice lasts as long as that controller does: it survives a second page stacked
 * on the first, but not a replaced stack.
 */
#include "support/start_fixture.h"

#include "modules/dev_env_config/controllers/dev_env_config_controller.h"
#include "modules/dev_env_config/views/dev_env_config_view.h"
#include "modules/main_tab/views/main_tab_view.h"
#include "env/app_settings.h"
#include "routes/app_pages.h"

#include <QSignalSpy>

using app::DevEnvConfigController;
using pagekit::Navigator;

namespace {

/// The development and production presets point at two fake servers.
class DevEnvConfigTest : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        // The URL is read just below, so the server must be listening by now. If this fails, SetUp
        // returns here and gtest skips the test body, though TearDown still runs.
        ASSERT_TRUE(production.listen());
        qputenv("BOOTVANE_DEV_PAGE_DEVELOPMENT_URL", server.url().toString().toUtf8());
        qputenv("BOOTVANE_DEV_PAGE_PRODUCTION_URL", production.url().toString().toUtf8());
        // Matches neither fake server, so a test can tell that opening the page really changed the
        // host.
        app::setApiBaseUrl(QStringLiteral("http://127.0.0.1:1")); // what the build flavour chose
        Navigator::instance().setRoutes(app::AppPages::routes());
        // Whatever path is asked for gets a success reply, so the probe needs no route of its own
        // on either server.
        server.setFallback(FakeHttpReply::json(R"({"code":0,"data":{}})"));
        production.setFallback(FakeHttpReply::json(R"({"code":0,"data":{}})"));
    }

    void TearDown() override
    {
        StartFixture::TearDown();
        // Environment variables belong to the process, not to the test object, and would otherwise
        // leak into tests that run later.
        qunsetenv("BOOTVANE_DEV_PAGE_DEVELOPMENT_URL");
        qunsetenv("BOOTVANE_DEV_PAGE_PRODUCTION_URL");
    }

    // Puts the page on top of the current stack and returns its controller, or null when the top
    // route shows some other view.
    DevEnvConfigController *openPage()
    {
        Navigator::instance().to(pagekit::builder<app::DevEnvConfigView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::DialogStyle));
        frame();
        auto *view = qobject_cast<app::DevEnvConfigView *>(Navigator::instance().topRoute()->view());
        return view ? view->controller() : nullptr;
    }

    /// Sends one request through a new client and says which fake server got it.
    QString sendOneRequest()
    {
        // Earlier requests stay counted, so the receiver is found by which count grows rather than
        // by its total.
        const qsizetype development = server.requestCount();
        const qsizetype released = production.requestCount();
        bool done = false;
        QObject context;
        app::HttpUtil::create()->post(QStringLiteral("/probe"), QVariantMap(), &context,
                                      [&](const app::HttpUtil::Reply &) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, starttest::kWaitMs));
        // A timeout above only records a failure. The counts are still compared, and the answer is
        // "none" if neither grew.
        if (server.requestCount() > development)
            return QStringLiteral("development");
        if (production.requestCount() > released)
            return QStringLiteral("production");
        return QStringLiteral("none");
    }

    // The second server; the fixture's own server plays the development host.
    FakeHttpServer production;
};

} // namespace

TEST_F(DevEnvConfigTest, OpeningSwitchesToTheDevelopmentHostAndAChoiceSwitchesLaterRequests)
{
    auto *controller = openPage();
    ASSERT_NE(controller, nullptr);
    // Index 1 is the development preset and index 2 the production one; chooseUrl takes the same
    // indexes.
    ASSERT_EQ(controller->baseUrls().size(), 3);
    EXPECT_EQ(controller->baseUrls().at(1), server.url().toString());
    EXPECT_EQ(app::apiBaseUrl(), server.url().toString());
    EXPECT_EQ(controller->currentUrl(), server.url().toString());
    EXPECT_EQ(controller->shownBaseUrl(), server.url().toString());
    EXPECT_EQ(sendOneRequest(), "development");

    controller->chooseUrl(2);
    EXPECT_EQ(app::apiBaseUrl(), production.url().toString());
    EXPECT_EQ(controller->currentUrl(), production.url().toString());
    EXPECT_EQ(sendOneRequest(), "production");
    // The header keeps its text until the page is rebuilt, e.g. by an edit of the proxy field.
    EXPECT_EQ(controller->shownBaseUrl(), server.url().toString());
    // The address itself does not matter here. The edit is made because it triggers the rebuild
    // that refreshes the header.
    controller->setProxyAddress(QStringLiteral("10.0.0.1"));
    EXPECT_EQ(controller->shownBaseUrl(), production.url().toString());
}

TEST_F(DevEnvConfigTest, ReopeningAfterALoginSwitchesBackToTheDevelopmentHost)
{
    openPage()->chooseUrl(2);
    // The login page goes on top and the host page stays beneath it, so the production choice
    // still holds.
    pagekit::Container::instance().find<DevEnvConfigController>()->openLogin();
    EXPECT_EQ(routeNames(), QStringList({"/DevEnvConfigView", "/LoginView"}));
    EXPECT_EQ(Navigator::instance().topRoute()->transition(), pagekit::Route::Transition::DialogStyle);
    EXPECT_EQ(app::apiBaseUrl(), production.url().toString());

    // A login replaces the whole stack; the page's controller goes with it.
    Navigator::instance().offAll(pagekit::builder<app::MainTabView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    EXPECT_FALSE(pagekit::Container::instance().isRegistered<DevEnvConfigController>());

    auto *reopened = openPage();
    // The old controller went with the stack, so a new one was made, and opening it applied the
    // development host again.
    EXPECT_EQ(app::apiBaseUrl(), server.url().toString());
    EXPECT_EQ(reopened->currentUrl(), server.url().toString());
    EXPECT_EQ(sendOneRequest(), "development");
}

TEST_F(DevEnvConfigTest, ASecondPageOverTheFirstSharesItsChoice)
{
    auto *first = openPage();
    first->chooseUrl(2);
    first->openLogin();
    auto *second = openPage();
    // The first page is still on the stack, so the container hands out the same controller. The
    // switch to the development host is not repeated, and production stays chosen.
    EXPECT_EQ(second, first);
    EXPECT_EQ(app::apiBaseUrl(), production.url().toString());
    EXPECT_EQ(second->currentUrl(), production.url().toString());
    EXPECT_EQ(routeNames(), QStringList({"/DevEnvConfigView", "/LoginView", "/DevEnvConfigView"}));
}

TEST_F(DevEnvConfigTest, ProxyFieldKeepsDigitsAndDotsUpToFifteenAndRebuildsOnEachChange)
{
    auto *controller = openPage();
    EXPECT_EQ(controller->proxyAddress(), app::AppSettings::devProxyAddress());
    // Created after the page is open, so rebuilds caused by opening it are not counted.
    QSignalSpy rebuilds(&toolkit::Binding::ensureInitialized(), &toolkit::Binding::rebuildRequested);
    struct Case
    {
        QString typed;
        QString kept;
        int rebuilds;
    };
    // The cases run in order on one controller, each starting from the text the previous one left.
    // "12a.3:4" loses the letter and the colon and becomes "12.34"; "12.34x" then filters to the
    // same text, hence no rebuild. Sixteen digits are cut to the first fifteen.
    const Case cases[] = {
        {"12a.3:4", "12.34", 1},
        {"12.34x", "12.34", 0}, // nothing changed: no rebuild
        {"1234567890123456", "123456789012345", 1},
        {"", "", 1},
        {"１２.3", ".3", 1}, // full-width digits are not 0-9
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        rebuilds.clear();
        controller->setProxyAddress(c.typed);
        EXPECT_EQ(controller->proxyAddress(), c.kept);
        EXPECT_EQ(rebuilds.count(), c.rebuilds);
    }
}

TEST_F(DevEnvConfigTest, TogglingTheProxyChangesOnlyItsTick)
{
    auto *controller = openPage();
    // Read after opening, so this is the host the page switched to.
    const QString host = app::apiBaseUrl();
    EXPECT_FALSE(controller->useProxy());
    controller->toggleUseProxy();
    EXPECT_TRUE(controller->useProxy());
    EXPECT_EQ(app::apiBaseUrl(), host);
    EXPECT_EQ(controller->currentUrl(), host);
    controller->toggleUseProxy();
    EXPECT_FALSE(controller->useProxy());
}
