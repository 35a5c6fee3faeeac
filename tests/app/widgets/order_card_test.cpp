// The order card's model: header tags, the right end, the body's texts and tags, the stamp and
// the inset, each as a table over small order objects.
#include "widgets/common_item_body.h"
#include "widgets/common_item_header.h"
#include "widgets/order_task_item.h"

#include "support/qstring_printer.h"
#include "services/user_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using app::CardTag;
using app::CommonItemBody;
using app::CommonItemHeader;
using app::OrderTaskItem;
using app::TaskModel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Parses one order literal. A broken literal fails the check but still yields a model, built from
// an empty object, because the fatal ASSERT forms can't be used in a function that returns a
// value.
TaskModel task(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return TaskModel::fromJson(doc.object());
}

/// The tags' texts joined by "|", a struck-through one as "~text~", the vehicle tag as
/// "text[divider]trailing".
QString texts(const QList<CardTag> &tags)
{
    QStringList out;
    for (const CardTag &tag : tags) {
        QString text = tag.struckThrough ? u'~' + tag.text + u'~' : tag.text;
        // The vehicle tag is recognised by its divider flag, not by its text, so one with both
        // sides empty still prints as "[|]".
        if (tag.divider)
            text += u"[|]"_s + tag.trailingText;
        out.append(text);
    }
    return out.join(u'|');
}

// 2026-12-16 10:00:00 in UTC+8 (the tests run with TZ=Asia/Shanghai).
constexpr qint64 kPlan = 1'797'386'400;

} // namespace

// The order is fixed: 可车送, 已扫码, 预派. The first needs isInner and notLimited, and is struck through
// when notAutoDispatchTo is 1 but not 2. The second needs isPackaged together with an explicit
// taskStatus of 0, the third preDispatchType 1. The last two rows feed the same order with
// notLimited on and off, and just the first tag drops out.
TEST(CommonItemHeaderTags, ShowTheTagsThatApplyInOrder)
{
    const struct
    {
        const char *json;
        bool notLimited;
        const char *tags;
    } cases[] = {
        {R"({})", true, ""},
        {R"({"isInner": true})", true, "可车送"},
        {R"({"isInner": true})", false, ""},
        {R"({"isInner": true, "notAutoDispatchTo": 1})", true, "~可车送~"},
        {R"({"isInner": true, "notAutoDispatchTo": 2})", true, "可车送"},
        {R"({"isInner": false, "notAutoDispatchTo": 1})", true, ""},
        {R"({"isPackaged": true, "taskStatus": 0})", true, "已扫码"},
        {R"({"isPackaged": true, "taskStatus": 2})", true, ""},
        {R"({"isPackaged": true})", true, ""},
        {R"({"isPackaged": false, "taskStatus": 0})", true, ""},
        {R"({"preDispatchType": 1})", true, "预派"},
        {R"({"preDispatchType": 2})", true, ""},
        {R"({"isInner": true, "isPackaged": true, "taskStatus": 0, "preDispatchType": 1})", true, "可车送|已扫码|预派"},
        {R"({"isInner": true, "isPackaged": true, "taskStatus": 0, "preDispatchType": 1})", false, "已扫码|预派"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(CommonItemHeader::tags(task(c.json), c.notLimited)), QString::fromUtf8(c.tags))
            << c.json << " notLimited=" << c.notLimited;
}

TEST(CommonItemHeaderTags, CarryTheirColours)
{
    const auto tags = CommonItemHeader::tags(task(R"({"isInner": true, "isPackaged": true, "taskStatus": 0,
                                                      "preDispatchType": 1})"),
                                             true);
    ASSERT_EQ(tags.size(), 3);
    // Each row holds the text colour, then the background colour, in display order.
    const QRgb expected[][2] = {{0xFF0855F2, 0xFFE2ECFE}, {0xFF01B556, 0xFFDAF8EE}, {0xFFF24023, 0xFFFEF1EA}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tags[i].textColor.rgba(), expected[i][0]) << i;
        EXPECT_EQ(tags[i].backgroundColor.rgba(), expected[i][1]) << i;
    }
}

TEST(CommonItemHeaderRightEnd, FinishTimeOrCountdown)
{
    const QRgb red = CommonItemHeader::kLateColor;
    const QRgb plain = 0xFF333333;
    // Lateness is finish minus plan, rounded down to whole minutes from 60 s on: 60 s and 61 s
    // both read 1分, 59 s stays in seconds, and 3599 s is 59分 because 3599 / 60 = 59.98. Finishing
    // early or exactly on time shows the finish time in the plain colour. A finish time of 0 is
    // treated like a missing one.
    const struct
    {
        std::optional<qint64> plan;
        std::optional<qint64> finish;
        bool finished;
        const char *text;
        QRgb color;
    } cases[] = {
        {kPlan, kPlan + 61, true, "超时1分", red},
        {kPlan, kPlan + 59, true, "超时59秒", red},
        {kPlan, kPlan + 60, true, "超时1分", red},
        {kPlan, kPlan + 3599, true, "超时59分", red},
        {kPlan, kPlan + 1, true, "超时1秒", red},
        {kPlan, kPlan, true, "2026-12-16 10:00:00", plain},
        {kPlan, kPlan - 300, true, "2026-12-16 09:55:00", plain},
        // Without a deadline there is nothing to be late for: the finish time.
        {std::nullopt, kPlan, true, "2026-12-16 10:00:00", plain},
        // Not finished: the countdown to the deadline.
        {kPlan, 0, false, "", 0},
        {kPlan, std::nullopt, false, "", 0},
    };
    for (const auto &c : cases) {
        TaskModel t;
        t.planFinishTime = c.plan;
        t.orderFinishTime = c.finish;
        const auto header = CommonItemHeader::build(t, true);
        ASSERT_EQ(header.finishTime.has_value(), c.finished) << c.text;
        // The deadline is passed on in finished rows too, even when it is nullopt.
        EXPECT_EQ(header.planFinishTime, c.plan);
        if (!c.finished)
            continue;
        EXPECT_EQ(header.finishTime->text, QString::fromUtf8(c.text));
        EXPECT_EQ(header.finishTime->color.rgba(), c.color) << c.text;
    }
}

// The flag belongs to the process, not to a card, so its old value is restored at the end. Both
// cards get the same order, one while the flag is off and one while it is on.
TEST(CommonItemHeaderState, ReadsNotLimitedWhenTheTaskIsSet)
{
    const bool saved = app::notLimited();
    const QVariant inner = QVariant::fromValue(task(R"({"title": "#12", "isInner": true})"));
    app::setNotLimited(false);
    app::CommonItemHeaderState limited;
    limited.setTask(inner);
    app::setNotLimited(true);
    app::CommonItemHeaderState free;
    free.setTask(inner);
    // The flag is already true by now, so an empty list shows that the card keeps the tags worked
    // out in setTask() and doesn't follow later changes.
    EXPECT_TRUE(limited.tagList().isEmpty());
    ASSERT_EQ(free.tagList().size(), 1);
    EXPECT_EQ(free.tagList().first().toMap().value(u"text"_s).toString(), u"可车送"_s);
    EXPECT_EQ(free.title(), u"#12"_s);
    app::setNotLimited(saved);
}

// The unit is chosen from the unrounded metres, so 999.95 still reads 1000.0m, while 1000 switches
// to km. Halves go upward: 12.25 gives 12.3, where rounding halves to even would give 12.2, and
// 1250 m is 1.25 km and gives 1.3. A missing distance counts as 0.
TEST(CommonItemBodyDistance, OneDecimalHalfUp)
{
    const struct
    {
        const char *json;
        const char *text;
    } cases[] = {
        {R"({})", "0.0m"},
        {R"({"distance": 0})", "0.0m"},
        {R"({"distance": 999.95})", "1000.0m"},
        {R"({"distance": 999.94})", "999.9m"},
        {R"({"distance": 12.25})", "12.3m"},
        {R"({"distance": 12.24999})", "12.2m"},
        {R"({"distance": 87})", "87.0m"},
        {R"({"distance": 1000})", "1.0km"},
        {R"({"distance": 1250})", "1.3km"},
        {R"({"distance": 1249})", "1.2km"},
        {R"({"distance": 9999.5})", "10.0km"},
        {R"({"distance": 123456})", "123.5km"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommonItemBody::getDistance(task(c.json)), QString::fromUtf8(c.text)) << c.json;
}

// fixAutoLines() puts a zero-width space between characters, which lets a line break at each of
// them. The unit is the grapheme cluster, not the QChar: splitting a surrogate pair or a joined
// emoji would change what is shown. Separators stand between parts only, so 北京路12号 with six parts
// gets five.
TEST(CommonItemBodyFixAutoLines, BreaksBetweenUserPerceivedCharacters)
{
    const QChar zw(0x200B);
    const struct
    {
        QString in;
        QStringList parts;
    } cases[] = {
        {QString(), {}},
        {u"北京路12号"_s, {u"北"_s, u"京"_s, u"路"_s, u"1"_s, u"2"_s, u"号"_s}},
        {u"A"_s, {u"A"_s}},
        // A family emoji (ZWJ sequence) and a flag stay whole.
        {u"家👨‍👩‍👧🇨🇳"_s, {u"家"_s, u"👨‍👩‍👧"_s, u"🇨🇳"_s}},
        // Three regional indicators: one flag and a lone indicator.
        {u"🇨🇳🇯"_s, {u"🇨🇳"_s, u"🇯"_s}},
        {u"👍🏽好"_s, {u"👍🏽"_s, u"好"_s}},
        // e + combining acute accent stays one character.
        {u"cafe\u0301!"_s, {u"c"_s, u"a"_s, u"f"_s, u"e\u0301"_s, u"!"_s}},
    };
    for (const auto &c : cases) {
        const QString fixed = CommonItemBody::fixAutoLines(c.in);
        EXPECT_EQ(fixed, c.parts.join(zw)) << c.in.toStdString();
        // Taking the separators out must give back the input, so nothing is lost, reordered or
        // normalised (e plus U+0301 stays two code points).
        EXPECT_EQ(QString(fixed).remove(zw), c.in);
    }
    EXPECT_TRUE(CommonItemBody::fixAutoLines(u""_s).isEmpty());
}

// Tags come in the order parcel, slot, rider, vehicle. The parcel tag needs both count and weight,
// and keeps a second decimal where the weight has one: 3 gives 3.0, 1.25 stays. The slot tag is
// left out for taskType 3 but shown when the type is missing. The vehicle tag hangs on
// cabinetIndex: index 3 reads 4箱, a missing vehicle name leaves both sides empty, and a name alone
// gives no tag.
TEST(CommonItemBodyTags, ShowTheTagsThatApplyInOrder)
{
    const struct
    {
        const char *json;
        const char *tags;
    } cases[] = {
        {R"({})", ""},
        {R"({"cargoNum": 2, "cargoWeight": 3})", "包裹 2件 3.0kg"},
        {R"({"cargoNum": 1, "cargoWeight": 2.5})", "包裹 1件 2.5kg"},
        {R"({"cargoNum": 1, "cargoWeight": 1.25})", "包裹 1件 1.25kg"},
        {R"({"cargoNum": 1})", ""},
        {R"({"cargoWeight": 1.5})", ""},
        {R"({"cargoSpace": "A-3", "taskType": 1})", "货位A-3"},
        {R"({"cargoSpace": "A-3"})", "货位A-3"},
        {R"({"cargoSpace": "A-3", "taskType": 3})", ""},
        // Rider, overflow rider and self pick-up only on finished orders.
        {R"({"deliveryType": 0, "riderName": "王五"})", ""},
        {R"({"deliveryType": 0, "riderName": "王五", "orderFinishTime": 1797386400})", "骑手 王五"},
        {R"({"deliveryType": 0, "orderFinishTime": 1797386400})", "骑手 未知"},
        {R"({"deliveryType": 2, "riderName": "赵六", "orderFinishTime": 1797386400})", "外溢 赵六"},
        {R"({"deliveryType": 2, "orderFinishTime": 1797386400})", "外溢 未知"},
        {R"({"deliveryType": 2})", ""},
        {R"({"deliveryType": 3, "orderFinishTime": 1797386400})", "自提"},
        {R"({"deliveryType": 3})", ""},
        {R"({"deliveryType": 1, "orderFinishTime": 1797386400})", ""},
        // Vehicle and box: the last three characters, boxes counted from 1.
        {R"({"cabinetIndex": 0, "vehicleName": "A-007"})", "007车 [|] 1箱"},
        {R"({"cabinetIndex": 3, "vehicleName": "A7"})", "A7车 [|] 4箱"},
        {R"({"cabinetIndex": 0, "vehicleName": "无人车三号"})", "车三号车 [|] 1箱"},
        {R"({"cabinetIndex": 0})", "[|]"},
        {R"({"vehicleName": "A-007"})", ""},
        {R"({"cargoNum": 2, "cargoWeight": 3, "cargoSpace": "B1", "taskType": 1, "deliveryType": 0,
             "riderName": "王五", "orderFinishTime": 1797386400, "cabinetIndex": 1, "vehicleName": "V-012"})",
         "包裹 2件 3.0kg|货位B1|骑手 王五|012车 [|] 2箱"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(CommonItemBody::tags(task(c.json))), QString::fromUtf8(c.tags)) << c.json;
}

TEST(CommonItemBodyTags, CarryTheirColoursAndSpacing)
{
    // There is no riderName here: the overflow tag is still made, with 未知 as the name, so four
    // tags come out. taskType is missing as well, which the slot tag allows.
    const auto tags = CommonItemBody::tags(task(R"({"cargoNum": 2, "cargoWeight": 3, "cargoSpace": "B1",
        "deliveryType": 2, "orderFinishTime": 1797386400, "cabinetIndex": 1, "vehicleName": "V-012"})"));
    ASSERT_EQ(tags.size(), 4);
    const QRgb expected[][3] = {{0xFFF4800E, 0xFFF88C38, 0xFFFEF4DD},
                                {0xFF03AD87, 0xFF09C182, 0xFFE0F7EE},
                                {0xFFFFB400, 0xFFFFB400, 0xFFFCEEAA},
                                {0xFF03A2E4, 0xFF60C0E0, 0xFFDDF4FB}};
    // The parcel and slot tags carry a gap of 8 after them, the rider and vehicle tags none.
    const qreal space[] = {8, 8, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tags[i].textColor.rgba(), expected[i][0]) << i;
        EXPECT_EQ(tags[i].borderColor.rgba(), expected[i][1]) << i;
        EXPECT_EQ(tags[i].backgroundColor.rgba(), expected[i][2]) << i;
        EXPECT_EQ(tags[i].spaceAfter, space[i]) << i;
    }
    // A finish time of 1 is enough to count as finished. The self pick-up tag has the same text
    // and background colours as the header's 可车送 tag, with the border in its text colour.
    const auto rider = CommonItemBody::tags(task(R"({"deliveryType": 3, "orderFinishTime": 1})"));
    ASSERT_EQ(rider.size(), 1);
    EXPECT_EQ(rider[0].textColor.rgba(), 0xFF0855F2);
    EXPECT_EQ(rider[0].borderColor.rgba(), 0xFF0855F2);
    EXPECT_EQ(rider[0].backgroundColor.rgba(), 0xFFE2ECFE);
}

TEST(CommonItemBodyCard, AddressLocationAndTagRowGap)
{
    const auto full = CommonItemBody::build(task(R"({"deliveryAddress": "幸福路1号", "community": "幸福小区",
        "deliveryLocation": {"lat": 39.9, "lng": 116.4}, "distance": 12})"));
    EXPECT_EQ(full.rawAddress, u"幸福路1号"_s);
    // Five characters get four separators, while rawAddress above keeps the text as the order has
    // it.
    EXPECT_EQ(full.address, u"幸\u200B福\u200B路\u200B1\u200B号"_s);
    EXPECT_EQ(full.distanceText, u"12.0m"_s);
    ASSERT_TRUE(full.navigationTarget);
    EXPECT_EQ(*full.navigationTarget, (app::NavigationTarget{39.9, 116.4}));
    EXPECT_EQ(full.tagRowGap, 5);

    // A latitude without a longitude makes no target, rather than one at longitude 0, and a
    // missing address becomes empty text, not a placeholder.
    const auto bare = CommonItemBody::build(task(R"({"community": "", "deliveryLocation": {"lat": 39.9}})"));
    EXPECT_TRUE(bare.address.isEmpty());
    EXPECT_TRUE(bare.rawAddress.isEmpty());
    EXPECT_FALSE(bare.navigationTarget);
    EXPECT_EQ(bare.tagRowGap, 0);
}

TEST(OrderTaskItemFrame, StampAndInsetByOrder)
{
    // The stamp follows abnormalCategory: 1 and 2 have one each; 3, 0 and a missing category have
    // none. Inset and bottom space change together: the order with category 2 and type 2 gets 15
    // and 0, the others 0 and 5.
    const struct
    {
        const char *json;
        const char *stamp;
        qreal inset;
        qreal bottom;
    } cases[] = {
        {R"({"abnormalCategory": 1, "taskType": 1})", "qrc:/assets/images/abnormal_take.png", 0, 5},
        {R"({"abnormalCategory": 2, "taskType": 2})", "qrc:/assets/images/abnormal_deliver.png", 15, 0},
        {R"({"abnormalCategory": 3, "taskType": 3})", "", 0, 5},
        {R"({"abnormalCategory": 0})", "", 0, 5},
        {R"({"taskType": 7})", "", 0, 5},
    };
    for (const auto &c : cases) {
        const auto frame = OrderTaskItem::frame(task(c.json));
        EXPECT_EQ(frame.stampSource, QString::fromUtf8(c.stamp)) << c.json;
        EXPECT_EQ(frame.bodyInset, c.inset) << c.json;
        EXPECT_EQ(frame.bodyBottomSpace, c.bottom) << c.json;
    }
}

TEST(OrderTaskItemShowType, TextFormsAndNoChangeOfLook)
{
    EXPECT_EQ(app::taskItemShowTypeName(app::TaskItemShowType::detail), u"TaskItemShowType.detail"_s);
    EXPECT_EQ(app::taskItemShowTypeName(app::TaskItemShowType::finished), u"TaskItemShowType.finished"_s);
    app::OrderTaskItemState detail;
    app::OrderTaskItemState finished;
    finished.setShowType(app::TaskItemShowType::finished);
    // This order differs from a plain one in all three values (a stamp, inset 15, bottom space 0),
    // so the comparisons below don't just match defaults with defaults.
    const QVariant order = QVariant::fromValue(task(R"({"abnormalCategory": 2, "taskType": 2})"));
    detail.setTask(order);
    finished.setTask(order);
    EXPECT_EQ(detail.stampSource(), finished.stampSource());
    EXPECT_EQ(detail.bodyInset(), finished.bodyInset());
    EXPECT_EQ(detail.bodyBottomSpace(), finished.bodyBottomSpace());
}

TEST(OrderCardTask, ReadFromAModelOrItsJson)
{
    const TaskModel model = task(R"({"title": "#7", "deliveryAddress": "路"})");
    const QVariantMap map{{u"title"_s, u"#7"_s}, {u"deliveryAddress"_s, u"路"_s}};
    // Three kinds of variant for one order: the model itself, a QVariantMap and a QJsonObject.
    // taskFromValue() must read the same fields from each.
    for (const QVariant &value :
         {QVariant::fromValue(model), QVariant(map), QVariant(QJsonObject::fromVariantMap(map))}) {
        const TaskModel read = app::taskFromValue(value);
        EXPECT_EQ(read.title, model.title);
        EXPECT_EQ(read.deliveryAddress, model.deliveryAddress);
    }
    // A value that is no order, or an invalid variant, gives a model without a title instead of a
    // failure; title is optional and so tests false.
    EXPECT_FALSE(app::taskFromValue(QVariant(42)).title);
    EXPECT_FALSE(app::taskFromValue(QVariant()).title);
}
