// The cargo-box password page: the checks before sending, what is sent, and what a success or a
// refusal leaves on screen.
#include "vehicle_tools_fixture.h"

#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"

using app::VehiclePasswordEditController;
using namespace std::chrono_literals;

namespace {

const QString kSavePath = QStringLiteral("/veh_manager/save_vehicle_pwd");
// Compared with routeOnTop() to tell whether the page is still open.
const QString kRoute = QStringLiteral("/vehicle-password-edit");

class VehiclePasswordEditTest : public vehicletoolstest::VehicleToolsFixture
{
protected:
    VehiclePasswordEditController *openPage(const app::VehicleModel &vehicle)
    {
        return open<VehiclePasswordEditController>(kRoute, vehicleArgs(vehicle));
    }
};

} // namespace

TEST(VehiclePasswordFilterTest, FieldsTakeDigitsAndPointsAndAtMostSix)
{
    // Other scripts' digits are no cargo-box digits.
    const std::pair<QString, QString> cases[] = {
        {"1234567", "123456"}, {"12a3", "123"}, {"1.5", "1.5"}, {"12.345", "12.345"}, {"12.3456", "12.345"},
        {" 12 ", "12"},        {"", ""},        {"abc", ""},    {"١٢٣", ""},          {"1,5", "15"},
    };
    for (const auto &[typed, kept] : cases)
        EXPECT_EQ(VehiclePasswordEditController::filterInput(typed), kept) << typed.toStdString();
}

TEST_F(VehiclePasswordEditTest, ShowsTheVehiclesPasswordOrTheDefaultSetting)
{
    auto *controller = openPage(vehicle(303, QStringLiteral("无人车03"), QStringLiteral("135790")));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->title(), QStringLiteral("无人车03 -望京配送站"));
    EXPECT_EQ(controller->currentPwd(), QStringLiteral("135790"));
    pagekit::Navigator::instance().back();

    qputenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD", "246802");
    // Null puts a "pwd" key with a null value into the JSON, whereas the helper's default leaves
    // the key out. A null password counts as none, so the default setting is shown.
    controller = openPage(vehicle(301, QStringLiteral("无人车01"), QJsonValue::Null));
    qunsetenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->currentPwd(), QStringLiteral("246802"));
}

TEST_F(VehiclePasswordEditTest, ChecksTheMismatchBeforeTheLengthAndSendsNothingThen)
{
    struct Case
    {
        const char *newPwd;
        const char *confirmPwd;
        const char *toast;
    };
    // Alternating, so that every case shows a new toast.
    const Case cases[] = {
        {"123", "124", "密码验证不一致,请重新输入"}, // both wrong: the mismatch is reported
        {"123", "123", "密码为4-6位数字"},
        {"1234", "12345", "密码验证不一致,请重新输入"},
        {"", "", "密码为4-6位数字"},
        {"", "1234", "密码验证不一致,请重新输入"},
        {"1234567", "1234567", "密码为4-6位数字"}, // only reachable by a caller that skips the filter
        {"12.4", "12.5", "密码验证不一致,请重新输入"},
        {"12.4", "12.4", "密码为4-6位数字"},
    };
    auto *controller = openPage(vehicle(301, QStringLiteral("无人车01")));
    ASSERT_NE(controller, nullptr);
    for (const Case &c : cases) {
        // With the list emptied for each case, the comparison below also proves that savePwd()
        // showed exactly one toast.
        toasts.clear();
        controller->setNewPwd(QString::fromUtf8(c.newPwd));
        controller->setConfirmPwd(QString::fromUtf8(c.confirmPwd));
        controller->savePwd();
        EXPECT_EQ(toasts, QStringList{QString::fromUtf8(c.toast)}) << c.newPwd << " / " << c.confirmPwd;
    }
    // Requests travel through the event loop, so one sent by mistake needs a moment to reach the
    // server before the count means anything.
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(routeOnTop(), kRoute);
}

TEST_F(VehiclePasswordEditTest, SendsFourToSixDigitsAndLeavesThePageOnSuccess)
{
    server.route("POST", kSavePath, envelope(0));
    // Both ends of the allowed length, 4 and 6, and the value between them.
    for (const QString &pwd : {QStringLiteral("1234"), QStringLiteral("12345"), QStringLiteral("123456")}) {
        server.clearRequests();
        // A success closes the page, so each pass opens a new one and must not use the controller
        // of the pass before.
        auto *controller = openPage(vehicle(302, QStringLiteral("无人车02")));
        ASSERT_NE(controller, nullptr);
        controller->setNewPwd(pwd);
        controller->setConfirmPwd(pwd);
        controller->savePwd();
        // Checked before the event loop runs again: the loading sign has to be up as soon as
        // savePwd() returns, not when the reply comes.
        EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return routeOnTop() != kRoute; }, kWaitMs)) << pwd.toStdString();
        ASSERT_EQ(server.requestCount(), 1);
        // The body is read as name and value pairs, so the numeric id is compared as the text
        // "302".
        const auto form = server.requests().at(0).form();
        EXPECT_TRUE(form.contains({QStringLiteral("vehicleId"), QStringLiteral("302")}));
        EXPECT_TRUE(form.contains({QStringLiteral("pwd"), pwd}));
        // The toast lives in the overlay state and not in the page, so it can still be read after
        // the page has gone.
        EXPECT_EQ(app::OverlayState::instance().toastText(), QStringLiteral("修改成功, 请稍等一分钟生效"));
        EXPECT_EQ(routeOnTop(), kBaseRoute);
    }
}

TEST_F(VehiclePasswordEditTest, ARefusedOrFailedSaveKeepsThePageAndBothFields)
{
    auto *controller = openPage(vehicle(302, QStringLiteral("无人车02")));
    ASSERT_NE(controller, nullptr);
    controller->setNewPwd(QStringLiteral("4321"));
    controller->setConfirmPwd(QStringLiteral("4321"));

    // The queued refusal answers the first attempt. With the queue empty, the second attempt gets
    // the fallback, a connection that is reset. "4321" passes the page's own checks, so both
    // attempts really reach the server.
    server.enqueue(envelope(4001, {}, QStringLiteral("密码为4-6位数字")));
    server.setFallback(FakeHttpReply::withAction(FakeHttpReply::Action::reset)); // then no answer at all
    for (int attempt = 0; attempt < 2; ++attempt) {
        toasts.clear();
        controller->savePwd();
        // Waits for both signs of the end, so the test does not depend on whether the toast or the
        // end of loading comes first.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !toasts.isEmpty() && !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        // Leaves time for a page change that would follow the toast, so that the route check below
        // does not run too early.
        QTest::qWait(100);
        EXPECT_FALSE(toasts.contains(QStringLiteral("修改成功, 请稍等一分钟生效")));
        EXPECT_EQ(routeOnTop(), kRoute);
        EXPECT_EQ(controller->newPwd(), QStringLiteral("4321"));
        EXPECT_EQ(controller->confirmPwd(), QStringLiteral("4321"));
    }
}
