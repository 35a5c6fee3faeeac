// What the order detail shows, worked out from the order and its detail: the cargo fold, the
// rows and their people, the block headers, the action buttons and where a photo opens.
#include "modules/order_detail/controllers/order_detail_display.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using app::DetailAction;
using app::OrderDetail;
using app::OrderDetailDisplay;
using app::TaskModel;

namespace {

// Each case goes through the real JSON parser, so a key left out of a literal reaches the display
// code as an absent field, and the expectations cover the parser's defaults too.
OrderDetail detailOf(const QJsonObject &json)
{
    return OrderDetail::fromJson(json);
}

// Counts start at 2 and names at 0: goods(3) is 商品0, 商品1 and 商品2 with 2, 3 and 4 pieces. The
// differing counts keep a number of lines from being mistaken for a number of pieces.
QJsonArray goods(int lines)
{
    QJsonArray list;
    for (int i = 0; i < lines; ++i)
        list.append(
            QJsonObject{{"cargoName", QStringLiteral("商品%1").arg(i)}, {"cargoNum", i + 2}, {"cargoUnit", "件"}});
    return list;
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as their
// presence.
QStringList labels(const QList<app::DetailRow> &rows)
{
    QStringList out;
    for (const app::DetailRow &row : rows)
        out.append(row.label);
    return out;
}

} // namespace

TEST(OrderDetailDisplayTest, CargoFoldsToItsFirstLineWithTheCountOfTheOthers)
{
    // With no line or a single one there is nothing to unfold, and the text is empty.
    EXPECT_EQ(OrderDetailDisplay::foldText(detailOf({}), true), "");
    EXPECT_EQ(OrderDetailDisplay::foldText(detailOf({{"cargoList", goods(1)}}), true), "");
    // The text counts the lines after the first, not the pieces: three lines hold 2 + 3 + 4 = 9
    // pieces and give 2. The second argument is the folded state.
    EXPECT_EQ(OrderDetailDisplay::foldText(detailOf({{"cargoList", goods(3)}}), true), "还有2种商品");
    EXPECT_EQ(OrderDetailDisplay::foldText(detailOf({{"cargoList", goods(3)}}), false), "收起");
    const QVariantList lines = OrderDetailDisplay::cargoLines(
        detailOf({{"cargoList", QJsonArray{QJsonObject{{"cargoName", "苹果"}, {"cargoSpec", "500g"}},
                                           QJsonObject{{"cargoName", "梨"}, {"cargoNum", 3}, {"cargoUnit", "箱"}}}}}));
    ASSERT_EQ(lines.size(), 2);
    // A missing count reads as 1. The text is built as "x", count, space, unit, so without a unit
    // the trailing space stays. The whole map is compared, so a further key in it fails here.
    EXPECT_EQ(lines.at(0).toMap(), (QVariantMap{{"name", "苹果"}, {"spec", "500g"}, {"count", "x1 "}}));
    EXPECT_EQ(lines.at(1).toMap().value("count"), "x3 箱");
}

TEST(OrderDetailDisplayTest, DeliveryStepsShowTheirPeopleWithTheFallbacks)
{
    // Each detail sets one step time, which is why a single row is expected per case. The person
    // and the number fall back separately: a named rider without a number is shown with the
    // loader's.
    const struct
    {
        const char *name;
        QJsonObject detail;
        QString label;
        // Unset means that the row has no person at all, which is different from a person whose
        // name is empty.
        std::optional<QString> tail;
        QString call;
    } cases[] = {
        {"pick-up by the rider",
         {{"takeTime", 100}, {"riderName", "骑手"}, {"riderMobile", "1"}, {"loaderName", "装货"}},
         "取货",
         "骑手",
         "1"},
        {"pick-up by the loader",
         {{"takeTime", 100}, {"loaderName", "装货"}, {"loaderMobile", "2"}},
         "取货",
         "装货",
         "2"},
        {"rider named, loader's number",
         {{"takeTime", 100}, {"riderName", "骑手"}, {"loaderMobile", "2"}},
         "取货",
         "骑手",
         "2"},
        {"nobody", {{"takeTime", 100}}, "取货", std::nullopt, ""},
        {"loading", {{"loadTime", 100}, {"loaderName", "装货"}}, "装货", "装货", ""},
        {"relay", {{"relayTime", 100}, {"butlerName", "管家"}, {"butlerMobile", "3"}}, "接力", "管家", "3"},
        {"delivered by the butler",
         {{"orderFinishTime", 100}, {"butlerName", "管家"}, {"butlerMobile", "3"}},
         "实际送达",
         "管家",
         "3"},
        {"cancelled", {{"orderFinishTime", 100}, {"isCanceled", true}, {"riderName", "骑手"}}, "取消时间", "骑手", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<app::DetailRow> rows = OrderDetailDisplay::deliveryRows(detailOf(c.detail));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).label, c.label);
        // The expected text comes from timeText itself, so this checks that the row carries its
        // step's time, whatever the format or the time zone.
        EXPECT_EQ(rows.at(0).value, OrderDetailDisplay::timeText(100));
        EXPECT_EQ(rows.at(0).tailStr, c.tail);
        EXPECT_EQ(rows.at(0).callMobile, c.call);
        EXPECT_EQ(rows.at(0).hasTailAction(), !c.call.isEmpty()); // no number: dark grey and inert
    }
    // With all four times present, the rows run from pick-up to delivery, and the recipient type
    // adds a last row that needs no time of its own.
    const auto all = OrderDetailDisplay::deliveryRows(
        detailOf({{"takeTime", 1}, {"loadTime", 2}, {"relayTime", 3}, {"orderFinishTime", 4}, {"signedType", 2}}));
    EXPECT_EQ(labels(all), (QStringList{"取货", "装货", "接力", "实际送达", "签收对象"}));
    EXPECT_EQ(all.last().value, "家人/邻居代收");
    // A step without its time gives no row, so an empty detail gives none.
    EXPECT_TRUE(OrderDetailDisplay::deliveryRows(detailOf({})).isEmpty());
}

TEST(OrderDetailDisplayTest, CommonRowsFollowWhatTheOrderHas)
{
    const TaskModel task = TaskModel::fromJson({{"serial", "A1"}, {"remark", "放门口"}});
    // The number and the remark come from the task; the rows after them depend on fields of the
    // detail.
    EXPECT_EQ(labels(OrderDetailDisplay::commonRows(task, detailOf({}))), (QStringList{"单号", "备注"}));
    EXPECT_TRUE(OrderDetailDisplay::commonRows(task, detailOf({})).at(0).showCopy);
    const OrderDetail full = detailOf(
        {{"community", "望京"}, {"stationName", "站"}, {"planFinishTime", 10}, {"scheduleTime", 20}});
    EXPECT_EQ(labels(OrderDetailDisplay::commonRows(task, full)),
              (QStringList{"单号", "备注", "社区", "站点", "预计", "分单"}));
    // originType 1010 makes the task a package, and originTypeName is the key under which its
    // figures lie in the extension: here "p" leads to the times 5 and 6.
    const TaskModel package = TaskModel::fromJson(
        {{"originType", 1010},
         {"originTypeName", "p"},
         {"extension", QJsonObject{{"p", QJsonObject{{"plannedLeaveTime", 5}, {"plannedArriveTime", 6}}}}}});
    // The two planned times replace 预计 although the detail still has planFinishTime 10. The number
    // and remark rows stay even though this task has neither.
    EXPECT_EQ(labels(OrderDetailDisplay::commonRows(package, full)),
              (QStringList{"单号", "备注", "社区", "站点", "最晚出发", "最晚到站", "分单"}));
}

TEST(OrderDetailDisplayTest, BlockHeadersByTypeAndContentLength)
{
    const OrderDetail detail = detailOf({{"taskStatus", 2}});
    // No category at all selects the delivery block, the one header here that offers the "more"
    // link.
    EXPECT_EQ(OrderDetailDisplay::blockHeader(std::nullopt, "", detail).title, "配送信息");
    EXPECT_TRUE(OrderDetailDisplay::blockHeader(std::nullopt, "", detail).showMore);
    // Category 1 is the pick-up problem; 2 and a number outside the known ones, such as 7, both
    // give the delivery problem.
    EXPECT_EQ(OrderDetailDisplay::blockHeader(1, "x", detail).title, "取货异常");
    EXPECT_FALSE(OrderDetailDisplay::blockHeader(1, "x", detail).showMore);
    EXPECT_EQ(OrderDetailDisplay::blockHeader(2, "x", detail).title, "妥投异常");
    EXPECT_EQ(OrderDetailDisplay::blockHeader(7, "x", detail).title, "妥投异常");
    // Tries both edges of the tagged range: 20 and 23 are in, 19 and 24 just out, and 2 stands for
    // an ordinary order.
    for (const int status : {2, 19, 20, 21, 22, 23, 24}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(OrderDetailDisplay::blockHeader(std::nullopt, "", detailOf({{"taskStatus", status}})).outsideTag,
                  status >= 20 && status <= 23);
    }
    // Ten characters still count as short, eleven as long, so the limit itself belongs to the
    // short side.
    EXPECT_FALSE(OrderDetailDisplay::blockHeader(2, "一二三四五六七八九十", detail).contentLong);
    EXPECT_TRUE(OrderDetailDisplay::blockHeader(2, "一二三四五六七八九十一", detail).contentLong);

    // A report without its category is a delivery problem, never the delivery block's header.
    const QVariantList reports = OrderDetailDisplay::abnormalReports(detailOf(
        {{"abnormalList",
          QJsonArray{QJsonObject{{"abnormalCategory", 1}, {"abnormalReason", "缺货"}},
                     QJsonObject{{"abnormalReason", "地址不对"}, {"updateTime", 50}, {"userName", "骑手"}}}}}));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.at(0).toMap().value("header").toMap().value("title"), "取货异常");
    // The first report has neither a time nor a person, so it gets no row instead of an empty one.
    EXPECT_TRUE(reports.at(0).toMap().value("reportRow").isNull());
    const QVariantMap second = reports.at(1).toMap();
    EXPECT_EQ(second.value("header").toMap().value("title"), "妥投异常");
    EXPECT_FALSE(second.value("header").toMap().value("showMore").toBool());
    // A reporter without a number is still named, but the name cannot be tapped.
    EXPECT_EQ(second.value("reportRow").toMap().value("tailStr"), "骑手");
    EXPECT_FALSE(second.value("reportRow").toMap().value("hasTailAction").toBool());
}

TEST(OrderDetailDisplayTest, ActionButtonsByStateFinishFlagsAndOrigin)
{
    // The task's originType tells a package from an order. The originType in a case's detail is a
    // separate value, which decides about cancelling.
    const TaskModel order = TaskModel::fromJson({{"id", 1}});
    const TaskModel package = TaskModel::fromJson({{"id", 1}, {"originType", 1010}});
    using A = DetailAction;
    // Status 0 and 6 dispatch for the first time, while 1, 5, 10 and 11 dispatch again under
    // another label. A finish time removes the button even at status 0.
    const struct
    {
        const char *name;
        TaskModel task;
        QJsonObject detail;
        // Filled by position in each case and passed on in the same order. showRepair alone offers
        // the self pick-up; together with abnormal it gives way to cancelling, which also needs
        // origin 4.
        bool showRepair, abnormal, cancelThird;
        // List equality also fixes the order of the buttons from left to right. A package expects
        // none, whatever its flags.
        QList<A> actions;
        QString dispatchLabel;
    } cases[] = {
        {"counter", order, {{"taskStatus", 0}}, false, false, false, {A::dispatch}, "派单"},
        {"address", order, {{"taskStatus", 6}}, false, false, false, {A::dispatch}, "派单"},
        {"taking", order, {{"taskStatus", 1}}, false, false, false, {A::dispatch}, "改派"},
        {"abnormal", order, {{"taskStatus", 5}}, false, false, false, {A::dispatch}, "改派"},
        {"vehicle 10", order, {{"taskStatus", 10}}, false, false, false, {A::dispatch}, "改派"},
        {"vehicle 11", order, {{"taskStatus", 11}}, false, false, false, {A::dispatch}, "改派"},
        {"delivering", order, {{"taskStatus", 2}}, false, false, false, {}, ""},
        {"finished", order, {{"taskStatus", 0}, {"orderFinishTime", 9}}, false, false, false, {}, ""},
        {"correctable",
         order,
         {{"taskStatus", 2}, {"isAddressModifyAble", true}},
         false,
         false,
         false,
         {A::correctLocation},
         ""},
        {"abnormal tab, origin 4",
         order,
         {{"taskStatus", 5}, {"originType", 4}},
         true,
         true,
         false,
         {A::dispatch, A::cancelOrder},
         "改派"},
        {"abnormal tab, origin 3",
         order,
         {{"taskStatus", 5}, {"originType", 3}},
         true,
         true,
         false,
         {A::dispatch},
         "改派"},
        {"self pick-up", order, {{"taskStatus", 2}}, true, false, false, {A::selfPickFinish}, ""},
        {"hand-over", order, {{"taskStatus", 20}}, false, false, true, {A::cancelThirdAssign}, ""},
        {"everything",
         order,
         {{"taskStatus", 0}, {"isAddressModifyAble", true}},
         true,
         false,
         true,
         {A::cancelThirdAssign, A::correctLocation, A::dispatch, A::selfPickFinish},
         "派单"},
        {"package", package, {{"taskStatus", 0}, {"isAddressModifyAble", true}}, true, false, true, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const OrderDetail detail = detailOf(c.detail);
        EXPECT_EQ(OrderDetailDisplay::actions(c.task, detail, c.showRepair, c.abnormal, c.cancelThird), c.actions);
        // The label is asked for only where the button is expected; elsewhere the empty
        // dispatchLabel just fills the column.
        if (c.actions.contains(A::dispatch)) {
            EXPECT_EQ(OrderDetailDisplay::actionLabel(A::dispatch, detail), c.dispatchLabel);
        }
    }
}

TEST(OrderDetailDisplayTest, PackageTagsAndThePhotoViewersStart)
{
    const QJsonObject package{{"originType", 1010},
                              {"originTypeName", "p"},
                              {"vehicleName", "WJ-A-12"},
                              {"extension", QJsonObject{{"p", QJsonObject{{"packageCount", 2}}}}}};
    // The package has its box count and vehicle but no cargo number or weight, and without these
    // no tag is shown, not even the vehicle's.
    EXPECT_TRUE(OrderDetailDisplay::packageTags(TaskModel::fromJson(package)).isEmpty());
    QJsonObject withCargo = package;
    withCargo.insert("cargoNum", 3);
    withCargo.insert("cargoWeight", 1.5);
    // The missing orderCount reads as 0单, and of the vehicle name WJ-A-12 only the 12 is kept.
    EXPECT_EQ(OrderDetailDisplay::packageTags(TaskModel::fromJson(withCargo)), (QStringList{"包裹 2箱 0单", "12车"}));

    // "a.png" is listed twice, so looking it up yields the first place, 0. "c.png" stays at 3,
    // because repeated photos keep their places.
    const QStringList images{"a.png", "b.png", "a.png", "c.png"};
    EXPECT_EQ(OrderDetailDisplay::photoIndex(images, "a.png"), 0);
    EXPECT_EQ(OrderDetailDisplay::photoIndex(images, "c.png"), 3);
}
