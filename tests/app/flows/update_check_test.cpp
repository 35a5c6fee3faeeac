// The app update check against the station simulator's update server: what each offer leads
// to in both forms, the exact paths, no session headers on that host, the dialog's close
// control and store button, and the settings page's stored offer.
#include "../settings/settings_fixture.h"

#include "flows/app_update_check.h"
#include "modules/main_tab/controllers/main_tab_controller.h"
#include "modules/setting_page/controllers/setting_page_controller.h"
#include "support/station_sim_process.h"
#include "widgets/url_util.h"
#include "widgets/app_update_dialog.h"

#include <QJsonArray>

using namespace settingstest;
using app::AppUpdateCheck;

namespace {

// Tests set an offer on the simulator, run a check, and read the outcome, the open dialog or the
// simulator's request log. One simulator process serves the whole suite, so its state carries over
// from test to test unless it is cleared or replaced.
class UpdateCheckTest : public SettingsFixture
{
protected:
    static void SetUpTestSuite()
    {
        sim = new StationSimProcess;
        // Port 0 lets a free port be picked, so the real number has to be read back from the
        // process; the assertion below makes sure there is one.
        const QString error = sim->start({QStringLiteral("--count-interval"), QStringLiteral("0"),
                                          QStringLiteral("--update-port"), QStringLiteral("0")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_NE(sim->updatePort(), 0);
    }

    static void TearDownTestSuite()
    {
        delete sim;
        sim = nullptr;
    }

    // Prepares the app side for each test, while the simulator itself keeps running.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        qputenv("BOOTVANE_UPDATE_BASE_URL", sim->updateBaseUrl().toUtf8());
        // A session has to exist, or finding no token in the update host's headers would prove
        // nothing.
        logInAs(4, "望京配送站");
        // The path test expects exactly two logged requests, so those of earlier tests are
        // dropped.
        sim->control("update-requests", {{"clear", "true"}});
    }

    /// Sets the simulator's offer: `fields` with "status" (none at all: no offer).
    static void offer(const QVariantMap &fields) { ASSERT_TRUE(sim->control("app-version", fields).isObject()); }

    // Turns the callback into a return value by running the event loop until it arrives. After a
    // timeout the expectation fails, but the caller still gets a default Outcome and goes on.
    AppUpdateCheck::Outcome run(AppUpdateCheck::Form form)
    {
        std::optional<AppUpdateCheck::Outcome> outcome;
        // Destroyed before outcome, being declared after it; the callback writes to outcome by
        // reference.
        QObject context;
        AppUpdateCheck::check(form, &context, [&](const AppUpdateCheck::Outcome &o) { outcome = o; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        return outcome.value_or(AppUpdateCheck::Outcome{});
    }

    // Asks the simulator anew on each call, so a result is a snapshot and has to be fetched again
    // to see later requests.
    static QJsonArray updateRequests()
    {
        return sim->control("update-requests").toObject().value("requests").toArray();
    }

    // Null when there is no route or the top view is of another type, so the tests use it both to
    // reach the dialog and to ask whether it is still open.
    static app::AppUpdateDialogState *topUpdateDialog()
    {
        const pagekit::Route *route = pagekit::Navigator::instance().topRoute();
        auto *view = route ? qobject_cast<app::AppUpdateDialogView *>(route->view()) : nullptr;
        return view ? view->state() : nullptr;
    }

    // Static because the suite's set-up and tear-down run without a test object.
    static inline StationSimProcess *sim = nullptr;
};

} // namespace

TEST_F(UpdateCheckTest, AnOfferCountsOnlyWithStatus200AndAVersionOtherThanTheRunningOne)
{
    // The app runs 2.3.1 build 45.
    struct Case
    {
        const char *name;
        QVariantMap offer;
        bool stored;
        bool newer;
    };
    const QList<Case> cases = {
        {"equal", {{"status", 200}, {"version", "2.3.1.45"}}, true, false},
        {"newer", {{"status", 200}, {"version", "2.4.0.1"}}, true, true},
        {"older", {{"status", 200}, {"version", "2.3.1.44"}}, true, true},
        {"no version", {{"status", 200}, {"description", "修复问题"}}, true, false},
        {"empty version", {{"status", 200}, {"version", ""}}, true, false},
        {"status 0", {{"status", 0}, {"version", "9.9.9.9"}}, false, false},
        {"status 30002", {{"status", 30002}, {"version", "9.9.9.9"}}, false, false},
        {"no offer", {}, false, false},
    };
    for (const Case &c : cases) {
        // Both forms must judge an offer alike, so the eight offers make sixteen runs.
        for (const auto form : {AppUpdateCheck::Form::PackageName, AppUpdateCheck::Form::BundleIdentifier}) {
            SCOPED_TRACE(std::string(c.name) + (form == AppUpdateCheck::Form::PackageName ? " package" : " bundle"));
            offer(c.offer);
            const AppUpdateCheck::Outcome outcome = run(form);
            EXPECT_EQ(outcome.offer.has_value(), c.stored);
            EXPECT_EQ(outcome.newer, c.newer);
            if (outcome.offer) {
                // Keeps an absent version apart from an empty one: the offer holds nullopt for the
                // first and an empty string for the second, though neither counts as newer.
                EXPECT_EQ(outcome.offer->version, c.offer.contains("version")
                                                      ? std::optional(c.offer.value("version").toString())
                                                      : std::nullopt);
            }
        }
    }
    // Over all sixteen runs, either no toast or a single "-" is accepted; a second one or any
    // other text fails.
    EXPECT_TRUE(toasts.isEmpty() || toasts == QStringList{"-"}) << toasts.join(',').toStdString();
}

TEST_F(UpdateCheckTest, BothPathFormsAreExactAndCarryNoSession)
{
    // A check sends its request even when there is nothing to offer, and the requests are all that
    // counts here.
    offer({});
    run(AppUpdateCheck::Form::PackageName);
    run(AppUpdateCheck::Form::BundleIdentifier);
    const QJsonArray requests = updateRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0]["path"].toString(), "/v/com.torvi.stationmaster/2.3.1.45/official/ios/10001");
    EXPECT_EQ(requests[1]["path"].toString(), "/v/auto.korrant.master-2.3.1.45-official-ios");
    for (const QJsonValue &request : requests) {
        const QJsonObject headers = request["headers"].toObject();
        EXPECT_EQ(request["method"].toString(), "GET");
        EXPECT_FALSE(headers.contains("token")) << "the session token went to the update host";
        EXPECT_FALSE(headers.contains("uid"));
        // These two must still arrive, which tells leaving out the session from sending no app
        // headers at all.
        EXPECT_EQ(headers.value("app_name").toString(), "torvi_station_master");
        EXPECT_EQ(headers.value("platform").toString(), "ios");
    }
}

TEST_F(UpdateCheckTest, TheHomesDialogClosesOnlyWhenTheUpdateIsNotForced)
{
    // A plain page at the bottom gives the dialog something to open over, and it becomes the top
    // route again when the dialog closes.
    pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    struct Case
    {
        QVariant forceUpdate; // invalid: absent
        bool closable;
    };
    // The value 0 is the one that forbids closing; 1, 3 and an absent field all allow it.
    for (const Case &c : {Case{0, false}, Case{1, true}, Case{3, true}, Case{QVariant(), true}}) {
        SCOPED_TRACE(c.forceUpdate.toString().toStdString());
        QVariantMap fields{{"status", 200},
                           {"version", "2.4.0.1"},
                           {"description", "新功能"},
                           {"appStoreUrl", "https://apps.example.com/torvi"}};
        // An invalid variant must not be inserted, or the key would be sent and the field would no
        // longer be absent.
        if (c.forceUpdate.isValid())
            fields.insert("forceUpdate", c.forceUpdate);
        offer(fields);
        auto home = pagekit::Container::instance().put<app::MainTabController>(
            std::make_unique<app::MainTabController>());
        bool done = false;
        home->checkUpdate([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        // No further wait: the dialog has to be on top by the time the check reports that it is
        // done.
        app::AppUpdateDialogState *dialog = topUpdateDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title(), "是否升级到2.4.0.1版本？");
        EXPECT_EQ(dialog->description(), "新功能");
        EXPECT_EQ(dialog->closable(), c.closable);
        const pagekit::Route *route = pagekit::Navigator::instance().topRoute();
        EXPECT_FALSE(route->barrierDismissible());
        // "更新" opens the store page and leaves the dialog open.
        device.launched.clear();
        dialog->updateTapped();
        ASSERT_TRUE(QTest::qWaitFor([&] { return device.launched.size() == 1; }, kWaitMs));
        EXPECT_EQ(device.launched.first(), "https://apps.example.com/torvi");
        EXPECT_EQ(topUpdateDialog(), dialog);
        // Called in every row, also where closing is forbidden, to show that the call then has no
        // effect. The wait lets a closing dialog leave before the top route is examined.
        dialog->closeTapped();
        QTest::qWait(20);
        EXPECT_EQ(topUpdateDialog() == nullptr, c.closable);
        // In the forced row the dialog is still open at this point, so the whole stack is reset
        // and built again.
        pagekit::Navigator::instance().reset();
        pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
        // Removed so that the next row's put() starts with a fresh controller.
        pagekit::Container::instance().remove<app::MainTabController>();
    }
    // An equal version opens no dialog.
    offer({{"status", 200}, {"version", "2.3.1.45"}});
    auto home = pagekit::Container::instance().put<app::MainTabController>(std::make_unique<app::MainTabController>());
    bool done = false;
    home->checkUpdate([&] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
    EXPECT_EQ(topUpdateDialog(), nullptr);
}

TEST_F(UpdateCheckTest, StoreLinksOpenOnlyForWebAndStoreAddresses)
{
    struct Case
    {
        const char *url;
        bool opened;
    };
    const QList<Case> cases = {
        {"https://apps.example.com/torvi", true},
        {"http://apps.example.com/torvi", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tel:10086", false},
        {"https://", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app::UrlUtil::isOpenableOutsideUrl(QString::fromUtf8(c.url)), c.opened);
    }
}

// The flag and the stored offer are separate: an equal version leaves the flag false, yet its
// store page can be opened. With status 0 nothing is stored, so openOffer() launches nothing even
// though the reply had an address.
TEST_F(UpdateCheckTest, SettingsPageStoresAnEqualOfferAndOpensIt)
{
    struct Case
    {
        const char *name;
        QVariantMap offer;
        bool flag;
        int launches;
    };
    const QList<Case> cases = {
        {"equal", {{"status", 200}, {"version", "2.3.1.45"}, {"appStoreUrl", "https://apps.example.com/a"}}, false, 1},
        {"newer", {{"status", 200}, {"version", "2.4.0.1"}, {"appStoreUrl", "https://apps.example.com/a"}}, true, 1},
        {"no store page", {{"status", 200}, {"version", "2.4.0.1"}}, true, 0},
        {"unsafe store page",
         {{"status", 200}, {"version", "2.4.0.1"}, {"appStoreUrl", "file:///etc/passwd"}},
         true,
         0},
        {"status 0", {{"status", 0}, {"version", "2.4.0.1"}, {"appStoreUrl", "https://apps.example.com/a"}}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.offer);
        // The log grows from row to row, so the wait looks for a request beyond this count. It is
        // read before the controller exists, since the page sends its check by itself.
        const qsizetype before = updateRequests().size();
        auto page = pagekit::Container::instance().put<app::SettingPageController>(
            std::make_unique<app::SettingPageController>());
        frame();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updateRequests().size() > before; }, kWaitMs));
        // A logged request does not mean that its reply has been handled, so some time is left for
        // that.
        QTest::qWait(100);
        EXPECT_EQ(page->hasNewVersion(), c.flag);
        EXPECT_EQ(page->offer().has_value(), c.offer.value("status").toInt() == 200);
        device.launched.clear();
        page->openOffer();
        // A launch that must not happen gives no event to wait for, so a fixed time passes before
        // the launches are counted.
        QTest::qWait(100);
        EXPECT_EQ(device.launched.size(), c.launches);
        pagekit::Container::instance().remove<app::SettingPageController>();
    }
}
