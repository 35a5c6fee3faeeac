// "配送详情" against a fake API server: the log in the server's order, the timeline's ends, and a
// refusal.
#include "order_pages_fixture.h"

#include "modules/delivery_detail/controllers/delivery_detail_controller.h"
#include "modules/delivery_detail/views/timeline_dot.h"

#include <QJsonArray>

using app::DeliveryDetailController;
using pagekit::Navigator;

namespace {

const QString kLogs = DeliveryDetailController::kLogsPath;

// Opens the delivery log page for order 900005 and reads the rendered rows by item name: row N is
// "entryN", with its dot and texts inside. A test sets the reply for kLogs before openLog(),
// because the page requests the log as it opens.
class DeliveryDetailTest : public orderpagestest::OrderPagesFixture
{
protected:
    DeliveryDetailController *openLog()
    {
        Navigator::instance().toNamed(QStringLiteral("/delivery-detail"),
                                      {{QStringLiteral("model"), QVariant::fromValue(task(900005))}});
        frame();
        auto *page = pagekit::Container::instance().find<DeliveryDetailController>().get();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !requestsTo(kLogs).isEmpty(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        // The reply has been handled by now; the extra wait lets the view build its rows before
        // they are looked up.
        QTest::qWait(100);
        return page;
    }

    app::TimelineDot *dot(int entry) const
    {
        QQuickItem *row = find(QStringLiteral("entry%1").arg(entry).toLatin1().constData());
        // Searches inside the one row, since the name "dot" repeats in every entry. Null means the
        // row or its dot does not exist.
        return row ? qobject_cast<app::TimelineDot *>(starttest::findItem(row, QStringLiteral("dot"))) : nullptr;
    }

    QString textOf(int entry, const char *name) const
    {
        QQuickItem *row = find(QStringLiteral("entry%1").arg(entry).toLatin1().constData());
        QQuickItem *item = row ? starttest::findItem(row, QString::fromLatin1(name)) : nullptr;
        // A missing item gives "<missing>", not an empty string, so a test that expects empty text
        // can't pass just because the row was never built.
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }
};

} // namespace

TEST_F(DeliveryDetailTest, ThreeEntriesInServerOrderWithTheLineBetweenThem)
{
    // The second entry is 1000 seconds older than the first and the third 1000 seconds newer, so
    // sorting by time in either direction would change the order.
    const QJsonArray logs{
        QJsonObject{{"typeName", "下单"}, {"timestamp", 1781568000}, {"message", "用户下单 WJ202612160005"}},
        QJsonObject{{"typeName", "取货"}, {"timestamp", 1781567000}, {"message", "站长扫码取货"}},
        QJsonObject{{"timestamp", 1781569000}}, // neither name nor message
    };
    answer(kLogs, envelope(0, {{"orderLogs", logs}}));
    auto *page = openLog();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(formsTo(kLogs), QStringList{QStringLiteral("orderId=900005")});
    ASSERT_EQ(page->logs().size(), 3);
    // The server's order, not the timestamps'.
    EXPECT_EQ(textOf(0, "typeName"), QStringLiteral("下单"));
    EXPECT_EQ(textOf(1, "typeName"), QStringLiteral("取货"));
    // 1781568000 is midnight UTC on 16 June 2026, so the expected 08:00 is the time at UTC+8.
    EXPECT_EQ(textOf(0, "time"), QStringLiteral("2026-06-16 08:00:00"));
    EXPECT_EQ(textOf(1, "message"), QStringLiteral("站长扫码取货"));
    EXPECT_EQ(textOf(2, "typeName"), QString());
    EXPECT_EQ(textOf(2, "message"), QString());
    ASSERT_NE(dot(0), nullptr);
    // The line joins neighbours only: the first dot has none above, the last none below, and the
    // middle one has both.
    EXPECT_FALSE(dot(0)->hasLineAbove());
    EXPECT_TRUE(dot(0)->hasLineBelow());
    EXPECT_TRUE(dot(1)->hasLineAbove());
    EXPECT_TRUE(dot(1)->hasLineBelow());
    EXPECT_TRUE(dot(2)->hasLineAbove());
    EXPECT_FALSE(dot(2)->hasLineBelow());
    EXPECT_EQ(dot(0)->color(), QColor(0x08, 0x55, 0xF2));
    render(QStringLiteral("delivery-detail"));
}

TEST_F(DeliveryDetailTest, OneEntryHasNoLineAndARefusalLeavesThePageEmpty)
{
    answer(kLogs, envelope(0, {{"orderLogs",
                                QJsonArray{QJsonObject{
                                    {"typeName", "下单"}, {"timestamp", 1781568000}, {"message", "用户下单"}}}}}));
    openLog();
    ASSERT_NE(dot(0), nullptr);
    // A single entry is first and last at once, so both ends of the line are absent.
    EXPECT_FALSE(dot(0)->hasLineAbove());
    EXPECT_FALSE(dot(0)->hasLineBelow());
    EXPECT_EQ(find("entry1"), nullptr);

    answer(kLogs, envelope(4004, {}, QStringLiteral("订单不存在: 900005")));
    // Closes the first page so that openLog() builds a new one, which meets the refusal with no
    // entries of its own.
    Navigator::instance().back();
    auto *page = openLog();
    EXPECT_TRUE(page->logs().isEmpty());
    EXPECT_EQ(find("entry0"), nullptr);
    EXPECT_TRUE(toasts.contains(QStringLiteral("订单不存在: 900005")));
}
