// The tyre-pressure page: pressure bands, defaults, the 3 s poll, and replies that arrive out of
// order or after the page has closed.
#include "vehicle_tools_fixture.h"

#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"

#include <QUrlQuery>

using app::TirePressureInfoController;
using app::TyreBand;
using namespace std::chrono_literals;

namespace {

const QString kPath = QStringLiteral("/veh_manager/get_tire_pressure_info");

class TirePressureInfoTest : public vehicletoolstest::VehicleToolsFixture
{
protected:
    TirePressureInfoController *openPage(const QVariantMap &arguments)
    {
        return open<TirePressureInfoController>(QStringLiteral("/tire-pressure-info"), arguments);
    }

    // Indexes 0 to 3 are left front, left rear, right front and right rear. The map is a copy of
    // the moment, so code that waits for a change has to call this again on each pass.
    static QVariantMap tyre(const TirePressureInfoController *controller, int index)
    {
        return controller->tyres().at(index).toMap();
    }
};

// An empty `value` stands for a tyre the reply says nothing about, as opposed to one reported as
// 0.
struct BandCase
{
    std::optional<qint64> value;
    QRgb tint;
    QRgb text;
};

} // namespace

TEST(TyreBandTest, EachPressureFallsIntoItsFixedBand)
{
    // In the green band the text is dark and differs from the tint; in the other bands both
    // colours are the same.
    constexpr QRgb grey = 0xFFD4DCDB, red = 0xFFF34111, amber = 0xFFF9B125, green = 0xFF47E6A5, dark = 0xFF333333;
    // The cases sit on both sides of each limit: 99 is red and 100 amber, 199 amber and 200 green.
    // A negative pressure counts as red, while 0 shares the grey of an absent one. There is no
    // upper band, so 9999 stays green although the page's default range ends at 350.
    const BandCase cases[] = {
        {0, grey, grey},     {std::nullopt, grey, grey}, {1, red, red},      {99, red, red},     {-5, red, red},
        {100, amber, amber}, {199, amber, amber},        {200, green, dark}, {350, green, dark}, {9999, green, dark},
    };
    for (const BandCase &c : cases) {
        const TyreBand band = TirePressureInfoController::bandOf(c.value);
        const QString what = c.value ? QString::number(*c.value) : QStringLiteral("absent");
        EXPECT_EQ(band.tint, QColor::fromRgba(c.tint)) << what.toStdString();
        EXPECT_EQ(band.textColor, QColor::fromRgba(c.text)) << what.toStdString();
    }
}

TEST_F(TirePressureInfoTest, ShowsDefaultsUntilAReplyThenTheServersValuesWithAMissingTyre)
{
    // The delay leaves time to check the defaults before the reply lands. The body leaves out
    // normalMax and tprb on purpose, to show what the page does with fields it does not get.
    server.route("GET", kPath,
                 FakeHttpReply::json(R"({"code":0,"data":{"standardVal":250,"normalMin":180,)"
                                     R"("tplf":0,"tplb":99,"tprf":150}})")
                     .delayed(200ms));
    auto *controller = openPage(vehicleArgs(vehicle(301, QStringLiteral("无人车01"))));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->title(), QStringLiteral("无人车01 -望京配送站"));

    // Before the first reply: standard 290, range 200-350, every tyre "暂无" in grey.
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    EXPECT_EQ(controller->standardValue(), 290);
    EXPECT_EQ(controller->rangeText(), QStringLiteral("200kPa-350kPa"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tyre(controller, i).value("value").toString(), QStringLiteral("暂无"));
        EXPECT_EQ(tyre(controller, i).value("textColor").value<QColor>(), QColor(0xD4, 0xDC, 0xDB));
    }

    ASSERT_TRUE(server.waitForRequests(1, 2s));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(server.requests().at(0).rawQuery)).queryItemValue("vehicleId"), "301");
    // 250 differs from the default of 290, so this can come true only once the reply has been
    // applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->standardValue() == 250; }, starttest::kWaitMs));
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
    // The reply replaces the range field by field: 180 comes from the server, while 350 is the
    // default that stayed because normalMax was absent.
    EXPECT_EQ(controller->rangeText(), QStringLiteral("180kPa-350kPa"));
    const QStringList labels{"左前胎压", "左后胎压", "右前胎压", "右后胎压"};
    // A reported 0 is shown as "0" and a missing tyre as "暂无". Both are grey, so the text alone
    // tells them apart.
    const QStringList values{"0", "99", "150", "暂无"};
    const QList<QColor> colours{QColor(0xD4, 0xDC, 0xDB), QColor(0xF3, 0x41, 0x11), QColor(0xF9, 0xB1, 0x25),
                                QColor(0xD4, 0xDC, 0xDB)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tyre(controller, i).value("label").toString(), labels[i]);
        EXPECT_EQ(tyre(controller, i).value("value").toString(), values[i]);
        EXPECT_EQ(tyre(controller, i).value("tint").value<QColor>(), colours[i]);
    }
}

TEST_F(TirePressureInfoTest, PollsEveryThreeSecondsKeepsValuesOnAFailureAndStopsOnClose)
{
    int served = 0;
    server.route(kPath, [&](const FakeHttpRequest &) {
        ++served;
        if (served == 2)
            return FakeHttpReply::json(R"({"code":5000,"msg":"busy"})");
        // The pressure carries the number of the reply, 201 for the first and 203 for the third,
        // so the value on the page tells which answer it came from.
        return FakeHttpReply::json(QStringLiteral(R"({"code":0,"data":{"tplf":%1}})").arg(200 + served).toUtf8());
    });
    auto *controller = openPage(vehicleArgs(vehicle(301, QStringLiteral("无人车01"))));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isPolling());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tyre(controller, 0).value("value") == "201"; }, kWaitMs));
    // The second answer is a refusal: the values stay; the third tick reads again.
    ASSERT_TRUE(server.waitForRequests(2, 4s));
    // Each wait of 4 s is longer than the 3 s period, so one tick fits into it. A third request
    // shows that the refusal did not end the polling.
    ASSERT_TRUE(server.waitForRequests(3, 4s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tyre(controller, 0).value("value") == "203"; }, kWaitMs));

    // The pointer from the container is held across back(), so that the controller can still be
    // asked once its page is gone.
    const auto kept = pagekit::Container::instance().find<TirePressureInfoController>();
    pagekit::Navigator::instance().back();
    EXPECT_FALSE(kept->isPolling());
    const qsizetype before = server.requestCount();
    // 3.5 s is longer than one period, so a timer still running after the close would have sent at
    // least one more request.
    QTest::qWait(3500);
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(TirePressureInfoTest, AnOlderReplyNeverOverwritesANewerOneAndLateRepliesAfterCloseAreDropped)
{
    int served = 0;
    server.route(kPath, [&](const FakeHttpRequest &) {
        ++served;
        // The first request is answered last.
        if (served == 1)
            return FakeHttpReply::json(R"({"code":0,"data":{"tplf":111}})").delayed(600ms);
        return FakeHttpReply::json(R"({"code":0,"data":{"tplf":222}})");
    });
    auto *page = open<TirePressureInfoController>(QStringLiteral("/tire-pressure-info"),
                                                  vehicleArgs(vehicle(302, QStringLiteral("无人车02"))));
    ASSERT_NE(page, nullptr);
    const auto controller = pagekit::Container::instance().find<TirePressureInfoController>();
    // The delay belongs to whichever request arrives first. Without this wait the two requests
    // could reach the server in the other order, and the slow answer would go to the newer one.
    ASSERT_TRUE(server.waitForRequests(1, 2s)); // the slow one is the first
    controller->fetchData(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tyre(page, 0).value("value") == "222"; }, kWaitMs));
    // Must outlast the 600 ms delay of the first reply; a shorter wait would pass without the
    // older reply having arrived.
    QTest::qWait(900); // the older reply has come and gone
    EXPECT_EQ(tyre(page, 0).value("value"), "222");

    // A slow reply that completes after the page closed changes nothing.
    server.route(kPath, [](const FakeHttpRequest &) {
        // The new route is set before the next fetch, so that this request gets the slow 333.
        // Seeing 333 later would mean that a reply was applied after the close.
        return FakeHttpReply::json(R"({"code":0,"data":{"tplf":333}})").delayed(400ms);
    });
    controller->fetchData(false);
    // The request has to be at the server before the page closes; otherwise there would be no
    // reply under way to drop. The 800 ms below then outlast its 400 ms delay.
    ASSERT_TRUE(server.waitForRequests(3, 2s));
    pagekit::Navigator::instance().back();
    QTest::qWait(800);
    EXPECT_EQ(tyre(controller.get(), 0).value("value"), "222");
}

TEST_F(TirePressureInfoTest, WithoutAVehicleItPollsWithoutAnIdUnderAnEmptyName)
{
    server.route("GET", kPath, envelope(0, {{"tprb", 230}}));
    auto *controller = openPage({});
    ASSERT_NE(controller, nullptr);
    // The title is the vehicle's name, " -" and the shop's name. Without a vehicle the first part
    // is empty and the space before the dash remains.
    EXPECT_EQ(controller->title(), QStringLiteral(" -望京配送站"));
    ASSERT_TRUE(server.waitForRequests(1, 2s));
    // The parameter is left out altogether, not sent with an empty value.
    EXPECT_FALSE(QUrlQuery(QString::fromUtf8(server.requests().at(0).rawQuery)).hasQueryItem("vehicleId"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tyre(controller, 3).value("value") == "230"; }, kWaitMs));
    // 230 lies in the green band, the one with dark text.
    EXPECT_EQ(tyre(controller, 3).value("textColor").value<QColor>(), QColor(0x33, 0x33, 0x33));
}
