// The agreement and privacy links go through the URL launcher, which opens only what the
// platform can open and records every launch.
#include "login_fixture.h"
#include "env/app_settings.h"
#include "support/launched_urls.h"
#include "url_launcher/client/url_launcher.h"
#include "url_launcher/url_launcher_channel.h"

#include "support/qstring_printer.h"

using namespace logintest;

namespace {

using UrlLauncherTest = LoginFixture;

// Checks which links reach the platform's URL launcher and which schemes it agrees to open. The
// first test launches links through the login controller and reads the record of launches back;
// the second asks the plugin directly while changing the environment variable that overrides its
// defaults.
QStringList launchedUrls()
{
    return testing_support::launchedUrls(kWaitMs);
}

} // namespace

TEST_F(UrlLauncherTest, TheAgreementLinkIsLaunchedAndAMapLinkThatCannotOpenIsNot)
{
    app::LoginController *controller = openLoginPage();
    EXPECT_EQ(app::LoginController::agreementUrl(), app::AppSettings::webPageHost() + "/static/app/web/agreement.html");
    EXPECT_EQ(app::LoginController::privacyUrl(), app::AppSettings::webPageHost() + "/static/app/web/privacy.html");
    EXPECT_TRUE(controller->agreementRichText().contains(app::LoginController::agreementUrl()));
    EXPECT_TRUE(controller->consentRichText().contains(app::LoginController::privacyUrl()));

    // The link that cannot open goes first: had it been recorded, the exact comparison at the end
    // would find two entries instead of one.
    controller->launchUrl("amapuri://route/plan?dlat=30&dlon=120");
    controller->launchUrl(app::LoginController::agreementUrl());
    ASSERT_TRUE(QTest::qWaitFor([] { return !launchedUrls().isEmpty(); }, kWaitMs));
    EXPECT_EQ(launchedUrls(), QStringList{app::LoginController::agreementUrl()});
}

TEST(UrlLauncherSchemes, WebAndPhoneOpenMapAppsOnlyWhenASettingSaysSo)
{
    qunsetenv("BOOTVANE_URL_LAUNCHER_SCHEMES");
    EXPECT_TRUE(UrlLauncherPlugin::canOpenScheme("http"));
    // Schemes match regardless of letter case.
    EXPECT_TRUE(UrlLauncherPlugin::canOpenScheme("HTTPS"));
    EXPECT_TRUE(UrlLauncherPlugin::canOpenScheme("tel"));
    EXPECT_FALSE(UrlLauncherPlugin::canOpenScheme("amapuri"));
    EXPECT_FALSE(UrlLauncherPlugin::canOpenScheme("baidumap"));
    EXPECT_FALSE(UrlLauncherPlugin::canOpenScheme("file"));
    // An entry can switch a scheme on or off: amapuri becomes openable and tel loses its default,
    // while baidumap, which is not listed, keeps its refusal.
    qputenv("BOOTVANE_URL_LAUNCHER_SCHEMES", "amapuri=1, tel=0");
    EXPECT_TRUE(UrlLauncherPlugin::canOpenScheme("amapuri"));
    EXPECT_FALSE(UrlLauncherPlugin::canOpenScheme("tel"));
    EXPECT_FALSE(UrlLauncherPlugin::canOpenScheme("baidumap"));
    // The environment belongs to the whole process, so a value left set would change the results
    // of tests that run later.
    qunsetenv("BOOTVANE_URL_LAUNCHER_SCHEMES");
}
