// The trip statistics against a fake API server: which list is charted, numbers sent as text,
// unusable replies, a reply of an earlier tab arriving late, and the charts' sizes.
#include "support/order_history_fixture.h"

#include "modules/statistical_chart/views/statistical_chart_view.h"
#include "support/qml_warning_collector.h"

using namespace orderhistory;
using app::StatisticalChartController;

namespace {

// Malformed text parses to a null document and so to an empty object: a typo in a literal reads
// like a reply without any list, not like an error.
QJsonObject replyOf(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Name and value go into one string so that a whole chart compares in order. QString::number keeps
// six significant digits and no trailing zeros: 2.0 gives "V=2", 12.4 gives "A=12.4".
QStringList chartNames(const QList<app::ChartData> &data)
{
    QStringList out;
    for (const app::ChartData &d : data)
        out.append(d.name + "=" + QString::number(d.value));
    return out;
}

class StatisticalChartTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // Twelve entries, valued 0 to 16.5 in steps of 1.5. Each name carries the requested type,
        // so a test can tell whose reply is on the chart.
        server.route(StatisticalChartController::kCountPath, [this](const FakeHttpRequest &request) {
            QString type;
            for (const auto &[key, value] : request.query())
                if (key == "type")
                    type = value;
            QJsonArray items;
            for (int i = 0; i < 12; ++i)
                items.append(QJsonObject{{"name", QStringLiteral("%1-%2").arg(type).arg(i)}, {"num", i * 1.5}});
            const QString key = type == "departNum" ? "vehicleList" : "stationList";
            FakeHttpReply reply = ok({{key, items}});
            // slowType is read when a request arrives, so a test can make one tab slow after SetUp
            // has run.
            return type == slowType ? reply.delayed(400ms) : reply;
        });
    }

    QString slowType;
};

} // namespace

TEST(StatisticalChartDataTest, TheVehicleListWinsTextNumbersCountAndANonNumberSpoilsTheReply)
{
    using C = StatisticalChartController;
    EXPECT_EQ(chartNames(*C::chartDataOf(
                  replyOf(R"({"stationList":[{"name":"A","num":1}],"vehicleList":[{"name":"V","num":2}]})"))),
              QStringList{"V=2"});
    EXPECT_EQ(
        chartNames(*C::chartDataOf(replyOf(R"({"stationList":[{"name":"A","num":"12.4"},{"name":"B","num":3}]})"))),
        (QStringList{"A=12.4", "B=3"}));
    // No list and an empty list both give a present but empty result; the bad numbers below give
    // no result at all.
    EXPECT_TRUE(C::chartDataOf(replyOf(R"({"status":0})"))->isEmpty());
    EXPECT_TRUE(C::chartDataOf(replyOf(R"({"stationList":[]})"))->isEmpty());
    EXPECT_FALSE(C::chartDataOf(replyOf(R"({"stationList":[{"name":"A","num":"x"}]})")).has_value());
    EXPECT_FALSE(C::chartDataOf(replyOf(R"({"vehicleList":[{"name":"A","num":null}]})")).has_value());
    EXPECT_FALSE(C::chartDataOf(replyOf(R"({"stationList":[{"name":"A"}]})")).has_value());
    // Twelve bars: 528 points on a narrower screen, the screen's width on a wider one.
    EXPECT_EQ(C::horizontalChartHeight(12, 375), 528);
    EXPECT_EQ(C::horizontalChartHeight(12, 600), 600);
}

TEST_F(StatisticalChartTest, EachTabLoadsItsChartAndALateReplyOfAnotherTabIsDropped)
{
    // Created before the page opens so that warnings from loading it are collected too.
    QmlWarningCollector warnings;
    auto *view = open<app::StatisticalChartView>();
    ASSERT_NE(view, nullptr);
    auto *controller = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->chartData().size() == 12; }, kWaitMs));
    EXPECT_EQ(controller->chartData().at(0).name, "departNum-0");
    EXPECT_EQ(controller->title(), "望京配送站");
    settle(1200);
    EXPECT_NE(find("verticalChart"), nullptr);
    render("trip-statistics-departures");

    // "到站次数" is slow; the user goes on to "停靠时长" before it answers.
    slowType = "arriveNum";
    tap(find("tab1"));
    // The old tab's bars go at once; the 400 ms delay leaves time to see the list empty.
    EXPECT_TRUE(controller->chartData().isEmpty());
    tap(find("tab2"));
    // The size alone would not do, as every tab's reply has 12 entries; the name tells which one
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller->chartData().size() == 12 && controller->chartData().at(0).name == "stayTime-0"; },
        kWaitMs));
    // 800 ms outlasts the 400 ms delay. Without the wait, the checks below could pass before the
    // late reply had its chance to overwrite the chart.
    settle(800); // the late reply of "到站次数" comes meanwhile
    ASSERT_EQ(controller->chartData().size(), 12);
    EXPECT_EQ(controller->chartData().at(0).name, "stayTime-0");
    EXPECT_EQ(find("caption")->property("text").toString(), "停靠（分钟）站点平均停靠时长");
    EXPECT_EQ(find("horizontalChart")->property("fractionDigits").toInt(), 1);
    // 44 points a bar make 528 for twelve, unless the chart is wider than that.
    EXPECT_EQ(find("horizontalChart")->height(), std::max(find("horizontalChart")->width(), 44.0 * 12));
    render("trip-statistics-stays");

    // A new range keeps the view.
    controller->applyRange(QDate::currentDate().addDays(-30), QDate::currentDate());
    // Three tabs and the new range make four requests. The wait accepts more, and the exact count
    // after settling catches a surplus one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(StatisticalChartController::kCountPath).size() >= 4; }, kWaitMs));
    settle(200);
    EXPECT_EQ(controller->selectedView(), 2);
    EXPECT_EQ(requestsTo(StatisticalChartController::kCountPath).size(), 4);
    EXPECT_EQ(warnings.warnings(), QStringList());
}
