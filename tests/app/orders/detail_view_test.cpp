// The order detail's screen offscreen in the app root: the cargo fold, the rows and their people,
// the abnormal reports with their photos, the action row, and renderings of a rider order, a
// package, an abnormal order with photos and a cancelled order for review by eye.
#include "board_fixture.h"

#include "support/text_fit.h"
#include "support/ui_steps.h"

#include "modules/order_detail/views/order_detail_view.h"
#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "toolkit/binding.h"
#include "utils/jpush_util.h"
#include "utils/overlay_state.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

using namespace boardtest;
using app::OrderDetail;
using app::OrderDetailController;
using app::TaskModel;
using pagekit::Navigator;

namespace {

// Draws a white block of 60 by 50 inside 120 by 90, leaving a coloured frame 30 wide at the sides
// and 20 at top and bottom, so a photo can be told apart in a rendering.
QByteArray pngOf(QColor colour)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&image).fillRect(30, 20, 60, 50, Qt::white);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// show() has to come first in a test: it sets `window`, `page` and `controller`, from which the
// helpers and the expectations start. It may be called again to replace the page, after which
// items found in the earlier page must not be used any more.
class DetailViewTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // The base runs first, because the photo routes below are added to its server.
        BoardFixture::SetUp();
        for (const auto &[name, colour] :
             {std::pair{"a.png", QColor("#6FA8DC")}, std::pair{"b.png", QColor("#93C47D")}}) {
            const QByteArray body = pngOf(colour);
            // The handler runs long after this loop step has ended, so it captures its own copy of
            // the bytes.
            server.route(QStringLiteral("/photos/") + name, [body](const FakeHttpRequest &) {
                FakeHttpReply reply;
                reply.headers = {{"Content-Type", "image/png"}};
                reply.body = body;
                return reply;
            });
        }
        // Answers with 404, so that one photo of a report can be seen failing to load.
        server.route("/photos/gone.png", [](const FakeHttpRequest &) { return FakeHttpReply::text("gone", 404); });
    }

    // Gives the full address on the test's server, since the detail carries complete photo
    // addresses.
    QString photo(const char *name) const { return server.url(QStringLiteral("/photos/") + name).toString(); }

    /// Opens the detail in the app root with the order and its already fetched detail.
    void show(const QJsonObject &task, const QJsonObject &detail, QVariantMap flags = {})
    {
        // The ASSERT macros return from the function they stand in, which must be void for that.
        // They leave show() but not the test that called it.
        auto &binding = toolkit::Binding::ensureInitialized();
        // The app root is started once per test; a second show() finds the window set and only
        // swaps the page.
        if (!window) {
            ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
            window = binding.window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        // Both models are inserted last, so they win over entries of the same name in the caller's
        // flags. The map is a copy, and the caller's own stays as it was.
        flags.insert("taskModel", QVariant::fromValue(TaskModel::fromJson(task)));
        flags.insert("orderDetail", QVariant::fromValue(OrderDetail::fromJson(detail)));
        // A second show() in one test must not meet the controller of the first, so that one is
        // dropped before the new view is opened.
        pagekit::Container::instance().remove<OrderDetailController>();
        // Replaces the whole route stack, so no earlier page lies underneath, and does so without
        // a transition that the steps after it would have to sit out.
        Navigator::instance().offAll(pagekit::builder<app::OrderDetailView>(), flags,
                                     pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        binding.notifyFrameSwapped();
        // Looked up anew on each call, because the view on top has just been replaced.
        page = Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(page, nullptr);
        controller = qobject_cast<app::OrderDetailView *>(Navigator::instance().topRoute()->view())->controller();
        // Taps and positions mean something only once the page belongs to this window and is
        // shown, so nothing is returned to the test before that.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        QTest::qWait(100);
    }

    /// The shared render, once the fixture's opening toast is gone.
    void render(const QString &name)
    {
        (void)QTest::qWaitFor([] { return !app::OverlayState::instance().toastVisible(); }, kWaitMs);
        ::render(name, 600);
    }

    /// Scrolls the list so that its end is on screen.
    void scrollToEnd()
    {
        QQuickItem *list = findItem(page, "detailList");
        // The furthest position is the content's height less the list's: 1500 of content in a list
        // of 700 scrolls to 800. Content shorter than the list would give a negative value, hence
        // the floor of 0.
        list->setProperty("contentY", std::max(0.0, list->property("contentHeight").toReal() - list->height()));
        QTest::qWait(50);
    }

    /// Scrolls the list so that `item` is near the top of the screen.
    void reveal(QQuickItem *item)
    {
        QQuickItem *list = findItem(page, "detailList");
        // Positions are taken within the content, not the window, so the result does not depend on
        // how far the list is already scrolled.
        auto *content = list->property("contentItem").value<QQuickItem *>();
        const qreal most = std::max(0.0, list->property("contentHeight").toReal() - list->height());
        // Leaves 80 above the item: one at 500 scrolls to 420, one at 30 would give -50 and stays
        // at 0. The floor in `most` also keeps the upper bound from falling below the lower, which
        // std::clamp requires.
        list->setProperty("contentY", std::clamp(item->mapToItem(content, QPointF(0, 0)).y() - 80, 0.0, most));
        QTest::qWait(50);
    }

    // A missing item yields a marker text, so the comparison fails with a readable message instead
    // of the test crashing on a null pointer.
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : "<missing>"; }

    // Visible here means not hidden, by itself or by a parent. Items scrolled out of the list's
    // window still count, so the texts can be compared without scrolling.
    QStringList visibleTexts(const char *name) const
    {
        QStringList out;
        for (QQuickItem *item : findAllItems(page, name)) {
            if (item->isVisible())
                out.append(textOf(item));
        }
        return out;
    }

    // The common rows and the delivery steps use the same item name, so they come back as one
    // list.
    QStringList rowLabels() const { return visibleTexts("rowLabel"); }

    /// The action button labelled `label` on `detail`, if it lies wholly inside the list's
    /// window (what the list shows between the top bar and the bottom of the screen).
    static QQuickItem *actionInView(QQuickItem *detail, const QString &label)
    {
        // Takes the page as an argument instead of using `page`, so a test can ask about a detail
        // that it kept from earlier.
        QQuickItem *list = findItem(detail, "detailList");
        for (QQuickItem *button : findAllItems(detail, "actionButton")) {
            if (textOf(findItem(button, "actionLabel")) != label || !list)
                continue;
            // In the list's own coordinates its window runs from 0 to its height. A button whose
            // top is at -10 is cut off and does not count.
            const QRectF at = button->mapRectToItem(list, QRectF(0, 0, button->width(), button->height()));
            // The first button with this label decides; a later one with the same label is not
            // looked at.
            return at.top() >= 0 && at.bottom() <= list->height() ? button : nullptr;
        }
        return nullptr;
    }

    // The common starting point, which tests change by inserting over single keys. The planned
    // time is half an hour after the moment of the run, so it lies ahead whenever the test is
    // started.
    static QJsonObject riderTask()
    {
        return {{"id", 501},
                {"serial", "WJ202612160501"},
                {"title", "#501 望京西园 2号楼"},
                {"taskStatus", 2},
                {"taskType", 1},
                {"receiverName", "王女士"},
                {"receiverMobile", "13700000501"},
                {"remark", "放门口,别按门铃"},
                {"riderName", "骑手小赵"},
                {"riderMobile", "13900000013"},
                {"planFinishTime", QDateTime::currentSecsSinceEpoch() + 1800}};
    }

    // The detail that goes with riderTask(). Its cargo covers the ways a count is written: number
    // and unit, unit without a number, and number without a unit.
    static QJsonObject riderDetail()
    {
        // Fixed times keep the rows the same from run to run; pick-up follows five minutes after
        // the assignment.
        const qint64 t = 1765850000;
        return {{"taskStatus", 2},
                {"community", "望京西园"},
                {"stationName", "望京配送站"},
                {"planFinishTime", t + 3600},
                {"scheduleTime", t},
                {"takeTime", t + 300},
                {"riderName", "骑手小赵"},
                {"riderMobile", "13900000013"},
                {"isAddressModifyAble", true},
                {"orderLocation", QJsonObject{{"lat", 39.99}, {"lng", 116.47}}},
                {"cargoList",
                 QJsonArray{
                     QJsonObject{{"cargoName", "有机牛奶"}, {"cargoSpec", "1L"}, {"cargoNum", 2}, {"cargoUnit", "盒"}},
                     QJsonObject{{"cargoName", "全麦面包"}, {"cargoUnit", "袋"}},
                     QJsonObject{{"cargoName", "苹果"}, {"cargoSpec", "500g"}, {"cargoNum", 3}}}}};
    }

    // Stays null until the first show(), which takes that as the sign that the app root still has
    // to be started.
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    // Belongs to the view opened by the latest show(), and is not updated when a page opens by
    // other means.
    OrderDetailController *controller = nullptr;
};

} // namespace

TEST_F(DetailViewTest, ARiderOrderFoldsItsCargoCopiesItsNumberAndCallsOnlyWithANumber)
{
    QJsonObject detail = riderDetail();
    // Five minutes after the pick-up in riderDetail(), which adds the loading row behind it.
    detail.insert("loadTime", 1765850600);
    detail.insert("loaderName", "夜班临时替班装货员小王"); // no number: dark grey and inert; too long: fades
    show(riderTask(), detail);
    // Searched for inside the top bar, since an item named "title" may occur elsewhere on the
    // page.
    EXPECT_EQ(textOf(findItem(findItem(page, "topBar"), "title")), "订单详情");
    EXPECT_TRUE(findItem(page, "taskItem") && findItem(page, "taskItem")->isVisible());
    // The detail has three cargo lines; while folded, just the first is visible.
    EXPECT_EQ(visibleTexts("cargoName"), QStringList{"有机牛奶"});
    EXPECT_EQ(visibleTexts("cargoCount"), QStringList{"x2 盒"});
    EXPECT_EQ(visibleTexts("foldText"), QStringList{"还有2种商品"});
    EXPECT_TRUE(findItem(page, "locationRow")->isVisible());
    EXPECT_EQ(textOf(findItem(page, "customerName")), "王女士");
    EXPECT_EQ(rowLabels(), (QStringList{"单号", "备注", "社区", "站点", "预计", "分单", "取货", "装货"}));
    // A status of 2 offers no dispatching and no flags were passed, so the one button comes from
    // isAddressModifyAble.
    EXPECT_EQ(visibleTexts("actionLabel"), QStringList{"位置修正"});
    render("rider-order");

    tap(findItem(page, "foldRow"));
    // The other lines appear some time after the tap, so the test waits for them before reading
    // the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleTexts("cargoName").size() == 3; }, kWaitMs));
    EXPECT_EQ(visibleTexts("foldText"), QStringList{"收起"});
    // The bread has no number and reads as 1; the apples have no unit and keep the trailing space.
    EXPECT_EQ(visibleTexts("cargoCount"), (QStringList{"x2 盒", "x1 袋", "x3 "}));
    render("rider-order-unfolded");

    // "复制" copies the number.
    tap(findItem(page, "copyChip"));
    // The toast tells that the copying is done, so it is awaited before the clipboard is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains("拷贝成功"); }, kWaitMs));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "WJ202612160501");

    // The rider has a number: primary colour, and a tap asks before calling; the loader has
    // none: dark grey, and a tap does nothing.
    scrollToEnd();
    QQuickItem *pickUp = nullptr;
    QQuickItem *loading = nullptr;
    // The two rows are told apart by their labels, so the test does not depend on their places in
    // the list.
    for (QQuickItem *row : findAllItems(page, "deliveryRow")) {
        if (textOf(findItem(row, "rowLabel")) == "取货")
            pickUp = row;
        if (textOf(findItem(row, "rowLabel")) == "装货")
            loading = row;
    }
    ASSERT_NE(pickUp, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(findItem(pickUp, "tailText")->property("color").value<QColor>(), QColor("#0855F2"));
    EXPECT_EQ(findItem(loading, "tailText")->property("color").value<QColor>(), QColor("#666666"));
    // The rider's four characters fit, while the loader's eleven do not, and the fade is shown
    // just for the name that is cut.
    EXPECT_FALSE(findItem(pickUp, "tailFade")->isVisible());
    EXPECT_TRUE(findItem(loading, "tailFade")->isVisible());
    // The tap that must do nothing comes first: after the rider's tap a dialog would be open
    // anyway and the check would prove nothing.
    tap(findItem(loading, "tail"));
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrongly
    // opened dialog time to appear.
    QTest::qWait(300);
    EXPECT_FALSE(Navigator::instance().isDialogOpen());
    tap(findItem(pickUp, "tail"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(top<app::ConfirmDialogView>()->state()->content(), "打给骑手小赵");
    // Declines the question, so the test ends without starting a call.
    top<app::ConfirmDialogView>()->state()->cancelTapped();
}

TEST_F(DetailViewTest, APackageShowsItsTagsWithoutThePlannedTimeOrAnyButton)
{
    // Not const, because its weight is removed further down for the second half of the test.
    QJsonObject task{{"id", 601},
                     {"serial", "PK601"},
                     {"title", "车载包裹"},
                     {"taskStatus", 12},
                     {"taskType", 1},
                     {"originType", 1010},
                     {"originTypeName", "pkg"},
                     {"vehicleName", "WJ-A-12"},
                     {"cargoNum", 3},
                     {"cargoWeight", 4.5},
                     {"extension", QJsonObject{{"pkg", QJsonObject{{"packageCount", 2},
                                                                   {"orderCount", 5},
                                                                   {"plannedLeaveTime", 1765850000},
                                                                   {"plannedArriveTime", 1765851800}}}}}};
    // On a rider order, this status and the address flag, with the two flags passed to show(),
    // would bring up four buttons. The package has to suppress them all.
    const QJsonObject detail{{"taskStatus", 0},
                             {"planFinishTime", 1765853600},
                             {"isAddressModifyAble", true},
                             {"stationName", "望京配送站"}};
    show(task, detail, {{"showRepair", true}, {"cancelThird", true}});
    EXPECT_TRUE(findItem(page, "packageCard") && findItem(page, "packageCard")->isVisible());
    // The rider order's card is not merely hidden for a package; it does not exist on the page.
    EXPECT_EQ(findItem(page, "taskItem"), nullptr);
    EXPECT_EQ(visibleTexts("packageTagText"), (QStringList{"包裹 2箱 5单", "12车"}));
    // The detail has a planFinishTime, but a package shows its own leave and arrival times
    // instead. There is no community and no scheduleTime, so those rows are left out, while the
    // empty remark keeps its row.
    EXPECT_EQ(rowLabels(), (QStringList{"单号", "备注", "站点", "最晚出发", "最晚到站"}));
    EXPECT_TRUE(visibleTexts("actionLabel").isEmpty());
    // With no button to hold, the row itself is hidden as well.
    EXPECT_FALSE(findItem(page, "actionRow")->isVisible());
    render("package-order");

    // Without its cargo figures the tags go.
    task.remove("cargoWeight");
    // One missing figure is enough, since cargoNum is still there.
    show(task, detail);
    EXPECT_TRUE(visibleTexts("packageTagText").isEmpty());
}

TEST_F(DetailViewTest, LongNamesKeepToThePlaceTheirRowLeavesThem)
{
    // A real name's length, and one the server would have to be cut for.
    for (const int length : {30, 1000}) {
        SCOPED_TRACE(length);
        // Repeats the word once more than the division gives, so there is always enough to cut:
        // for 30, the three characters of 王女士 are repeated 11 times to 33 and cut to 30.
        const auto longText = [length](const QString &word) {
            return word.repeated(length / word.size() + 1).left(length);
        };
        QJsonObject task = riderTask();
        task.insert("receiverName", longText("王女士"));
        task.insert("cargoSpace", longText("B-01"));
        task.insert("cargoNum", 2);
        task.insert("cargoWeight", 1.5);
        QJsonObject detail = riderDetail();
        // A single cargo line in place of the three, with name, specification and unit all long,
        // so that they compete for the width of one row.
        detail.insert("cargoList", QJsonArray{QJsonObject{{"cargoName", longText("有机牛奶")},
                                                          {"cargoSpec", longText("1L")},
                                                          {"cargoNum", 2},
                                                          {"cargoUnit", longText("盒")}}});
        show(task, detail);
        // The customer fades out before the phone icon, as the person at a row's end does.
        const QStringList faults = textFitFaultsAtRest(
            [this] { return page; }, TextFitRules{{}, {QStringLiteral("customerName"), QStringLiteral("tailText")}});
        // Compared with an empty list, not just tested for emptiness, so a failure prints the
        // faults that were found.
        EXPECT_EQ(faults, QStringList());
        const QQuickItem *fade = findItem(page, "customerFade");
        // The fade is expected at 30 characters already, not just at 1000.
        EXPECT_TRUE(fade && fade->isVisible());
        // The length is part of the name, so the second pass does not overwrite the rendering of
        // the first.
        render(QStringLiteral("long-names-%1").arg(length));
    }
}

TEST_F(DetailViewTest, AbnormalReportsShowTheirHeadersPhotosAndLongReasons)
{
    QJsonObject task = riderTask();
    task.insert("taskStatus", 5);
    // The first report lists "a.png" twice and ends with a photo the server does not have; the
    // second has no category and no number for its reporter.
    const QJsonObject detail{
        {"taskStatus", 5},
        {"originType", 4},
        {"takeTime", 1765850300},
        {"riderName", "骑手小赵"},
        {"riderMobile", "13900000013"},
        {"abnormalList", QJsonArray{QJsonObject{{"abnormalCategory", 1},
                                                {"abnormalReason", "一二三四五六七八九十"},
                                                {"updateTime", 1765850400},
                                                {"userName", "骑手小赵"},
                                                {"userMobile", "13900000013"},
                                                {"imageList", QJsonArray{photo("a.png"), photo("b.png"), photo("a.png"),
                                                                         photo("gone.png")}}},
                                    QJsonObject{{"abnormalReason", "收件人电话无人接听已放门卫"},
                                                {"updateTime", 1765850500},
                                                {"userName", "管家老李"}}}},
        {"signedType", 1},
        {"signedImageList", QJsonArray{photo("b.png")}}};
    // These flags with origin 4 are the combination that offers cancelling beside dispatching.
    show(task, detail, {{"showRepair", true}, {"abnormal", true}});

    const QList<QQuickItem *> reports = findAllItems(page, "abnormalReport");
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(textOf(findItem(reports.at(0), "blockTitle")), "取货异常");
    EXPECT_EQ(textOf(findItem(reports.at(1), "blockTitle")), "妥投异常"); // no category: still a report
    EXPECT_FALSE(findItem(reports.at(1), "moreLink")->isVisible());
    // The colour shows whether a tap does anything: ten characters stay black, while the thirteen
    // of the second reason are blue.
    EXPECT_EQ(findItem(reports.at(0), "blockContent")->property("color").value<QColor>(), QColor("#000000"));
    EXPECT_EQ(findItem(reports.at(1), "blockContent")->property("color").value<QColor>(), QColor("#0855F2"));
    EXPECT_EQ(visibleTexts("actionLabel"), (QStringList{"改派", "取消订单"})); // never "自提完成" here
    EXPECT_TRUE(visibleTexts("rowLabel").contains("签收对象"));
    const QList<QQuickItem *> photos = findAllItems(reports.at(0), "photo");
    // The repeated photo and the failing one each keep their place, so the positions used below
    // match those in imageList.
    ASSERT_EQ(photos.size(), 4);
    // Photos load in the background. The state picture over a photo goes away once it has loaded,
    // and for the missing one it changes to the network error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findItem(photos.at(0), "photoState")->isVisible(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return findItem(photos.at(3), "photoState")->property("source").toString().contains("neterror"); },
        kWaitMs));
    render("abnormal-order");
    scrollToEnd();
    render("abnormal-order-end");

    // A reason of ten characters does nothing when tapped; of more, it opens in a dialog.
    reveal(reports.at(0));
    // The list was scrolled to its end for the rendering, so each report is brought back into view
    // before it is tapped.
    tap(findItem(reports.at(0), "blockContent"));
    QTest::qWait(300);
    EXPECT_FALSE(Navigator::instance().isDialogOpen());
    reveal(reports.at(1));
    tap(findItem(reports.at(1), "blockContent"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    // The dialog takes the report's block title and the full reason. There is nothing to decide,
    // hence no cancel button.
    EXPECT_EQ(top<app::ConfirmDialogView>()->state()->title(), "妥投异常");
    EXPECT_EQ(top<app::ConfirmDialogView>()->state()->content(), "收件人电话无人接听已放门卫");
    EXPECT_FALSE(top<app::ConfirmDialogView>()->state()->showCancel());
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    // The dialog has to be gone before the next tap, which is meant for a photo on the page below
    // it.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Navigator::instance().isDialogOpen(); }, kWaitMs));

    // The second "a.png" opens the viewer at the first.
    reveal(photos.at(2));
    tap(photos.at(2));
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/SlidePhotoView"; }, kWaitMs));
    auto viewer = pagekit::Container::instance().find<app::SlidePhotoController>();
    ASSERT_NE(viewer, nullptr);
    // The tapped photo is at place 2, but the viewer's start is found by address, and "a.png"
    // first occurs at 0. All four photos are handed over, the failing one included.
    EXPECT_EQ(viewer->index(), 0);
    EXPECT_EQ(viewer->images().size(), 4);
}

TEST_F(DetailViewTest, ACancelledOrderLabelsItsFinishRow)
{
    QJsonObject task = riderTask();
    task.insert("taskStatus", 4);
    // isCanceled alone changes the label: the row still takes its time from orderFinishTime and
    // its person from the butler.
    const QJsonObject detail{{"taskStatus", 4},
                             {"isCanceled", true},
                             {"scheduleTime", 1765850000},
                             {"orderFinishTime", 1765851000},
                             {"butlerName", "管家老李"},
                             {"butlerMobile", "13900000012"}};
    // No flags are passed, and neither the cancelled status nor the detail offers an action, so
    // the action row is expected to be hidden.
    show(task, detail);
    scrollToEnd();
    EXPECT_TRUE(rowLabels().contains("取消时间"));
    EXPECT_FALSE(rowLabels().contains("实际送达"));
    EXPECT_FALSE(findItem(page, "actionRow")->isVisible());
    render("cancelled-order");
}

// A tapped notification opens another order's detail over the one on screen. The page under it
// is hidden while covered; back from the second detail, the first is where it was left: scrolled
// to its foot, "改派" in view, not a row higher.
TEST_F(DetailViewTest, ADetailUnderANotificationsDetailKeepsItsScrollPosition)
{
    // An abnormal order as tall as a notification's: its cargo folded, its position, two
    // reports, the delivery steps and, at its foot, "改派".
    QJsonObject detail = riderDetail();
    // Replaces the status 2 from riderDetail(), which would offer no dispatching. The address flag
    // stays, so the correction button stands before 改派.
    detail.insert("taskStatus", 5);
    detail.insert("abnormalList", QJsonArray{QJsonObject{{"abnormalCategory", 1},
                                                         {"abnormalReason", "地址不详,电话无人接听"},
                                                         {"updateTime", 1765850400},
                                                         {"userName", "骑手小赵"},
                                                         {"userMobile", "13900000013"}},
                                             QJsonObject{{"abnormalCategory", 2},
                                                         {"abnormalReason", "收件人电话无人接听已放门卫"},
                                                         {"updateTime", 1765850500},
                                                         {"userName", "管家老李"}}});
    QJsonObject task = riderTask();
    task.insert("taskStatus", 5);
    task.insert("serial", "WJ20261216050100000000000"); // two lines beside "复制", one without it
    show(task, detail);
    ASSERT_EQ(visibleTexts("actionLabel"), (QStringList{"位置修正", "改派"}));
    // Belongs to the first detail and is kept through the whole test, so that its position can be
    // read again at the end.
    QQuickItem *list = findItem(page, "detailList");
    ASSERT_TRUE(found(list, "detailList"));
    EXPECT_EQ(actionInView(page, "改派"), nullptr) << "the foot is on screen before scrolling: no scroll to keep";
    scrollToEnd();
    // Remembered for an exact comparison at the end.
    const qreal footY = list->property("contentY").toReal();
    // Without a real scroll the later comparison would hold trivially, as a list that was reset to
    // its top would also be at 0.
    ASSERT_GT(footY, 0);
    ASSERT_NE(actionInView(page, "改派"), nullptr);
    render("stacked-detail-1-foot");

    // The notification's way: the second order loads, then its detail opens over the first.
    const QPointer<QQuickItem> firstPage = page;
    // These pointers turn null when their object is destroyed, so the test can tell a first detail
    // that was merely covered from one that was torn down.
    const QPointer<OrderDetailController> first = controller;
    // Used just for comparing with the top route, never to reach into the route.
    pagekit::Route *firstRoute = Navigator::instance().topRoute();
    // The answer must be in place before the notification arrives, since opening it makes the app
    // ask for this order.
    answer(OrderDetailController::kDetailPath,
           FakeHttpReply::json(R"({"code":0,"data":{"id":900005,"title":"#900005","taskStatus":2,"taskType":1}})"));
    app::JpushUtil::onOpenNotification({{"extras", QVariantMap{{"orderIds", "900005"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().topRoute() != firstRoute; }, kWaitMs));
    // A wait of its own, because the route on top may change before the page beneath is hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstPage->isVisible(); }, kWaitMs))
        << "the first detail stayed shown under the second";
    render("stacked-detail-2-over");

    // One back: the first detail, where it was left.
    pagekit::Route *secondRoute = Navigator::instance().topRoute();
    auto *second = qobject_cast<app::OrderDetailView *>(secondRoute->view());
    ASSERT_NE(second, nullptr);
    // The id comes from the server's answer, which shows that the second detail holds the notified
    // order and not the first one again.
    EXPECT_EQ(second->controller()->taskModel().id, 900005);
    // Searched for from the second view, because `page` still points to the first detail, which
    // has a top bar of its own.
    tap(findItem(findItem(second->item(), "topBar"), "leading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().topRoute() == firstRoute; }, kWaitMs));
    ASSERT_FALSE(first.isNull());
    // Being alive is not enough: a controller that was closed while covered could still exist.
    EXPECT_FALSE(first->isClosed());
    render("stacked-detail-3-back");
    ASSERT_FALSE(firstPage.isNull());
    EXPECT_TRUE(firstPage->isVisible());
    // Exact equality is intended: covering and uncovering the page must not move the list at all.
    EXPECT_EQ(list->property("contentY").toReal(), footY);
    // Checks the button as well as the position, since the same contentY would show other rows if
    // the content had changed its height in the meantime.
    EXPECT_NE(actionInView(firstPage, "改派"), nullptr) << "the foot of the first detail is out of view";
}
