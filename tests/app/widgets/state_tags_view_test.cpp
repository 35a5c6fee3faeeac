// The tag components and the empty-list placeholder as QML draws them: which parts show, their
// sizes, texts and colours, the working-state counter on a driven app clock, the power tag's
// blinking and the placeholder's one fade.
#include "support/visual_tree.h"

#include "pagekit/container.h"
#include "services/time_center_service.h"
#include "support/qml_warning_collector.h"
#include "toolkit/lifecycle.h"
#include "toolkit/media_data.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::TimeCenterService;
using pagekit::Container;

namespace {

constexpr qint64 kNow = 1'797'386'400; // epoch seconds

// Runs the tags against a real TimeCenterService whose clock is the member micros, so seconds pass
// when a test says so. A test calls load with its items, then setNowMs if a text depends on the
// time, and then reads properties by object name.
class StateTagViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The container is shared by the process, so whatever an earlier test left registered is
        // dropped before this one's service is put in.
        Container::instance().reset();
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
        auto service = std::make_unique<TimeCenterService>();
        // Set before init, so that a time read during init already comes from the test and not
        // from the system.
        service->setMicrosClock([this] { return micros; });
        service->init();
        // Taken before ownership moves to the container below. The pointer stays valid until
        // TearDown resets the container.
        clock = service.get();
        // Starts from the service's present second. The signal tells of changes, so a wait for a
        // second that is already current would otherwise run into its timeout.
        toldSeconds = clock->currentSeconds();
        // The service is also the context object, so the connection ends together with it.
        QObject::connect(clock, &TimeCenterService::currentSecondsChanged, clock,
                         [this](qint64 s) { toldSeconds = s; });
        Container::instance().put<TimeCenterService>(std::move(service), Container::Scope::Permanent);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // The order matters: the items go first, while the service they may be bound to still exists,
    // then the service. The warnings are read last, so that those raised while the items are
    // destroyed also fail the test.
    void TearDown() override
    {
        root.reset();
        Container::instance().reset();
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    /// Builds `body` (QML items) in a column in a shown window.
    QQuickItem *load(const QString &body)
    {
        QQmlComponent component(&engine);
        // The body is inserted in a single replacement, so a test that has its own %1 must fill it
        // in before calling load. The URL names the source in error messages; the content comes
        // from the string.
        component.setData(QStringLiteral("import QtQuick\nimport App\nColumn {\n%1\n}\n").arg(body).toUtf8(),
                          QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("state_tags.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        // The fatal ASSERT macros need a function returning void, so a failed build is reported
        // above and then passed on as null, which ends the test at the caller's
        // ASSERT_TRUE(load(...)).
        if (!root)
            return nullptr;
        // This sets the visual parent alone; the item is still owned by root, which is why
        // TearDown destroys it explicitly.
        root->setParentItem(window.contentItem());
        window.resize(375, 812);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return root.get();
    }

    // findChild walks the QObject tree. Delegates made by a Repeater belong to the visual tree
    // instead, so the tests that use one call findItem from the root.
    QQuickItem *named(const char *name) const
    {
        QQuickItem *item = root ? root->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    /// Moves the clock to `ms` and waits until it has told its listeners.
    void setNowMs(qint64 ms)
    {
        micros = ms * 1000;
        // Real time has to pass until the service looks at its clock again, hence up to 3 seconds
        // of waiting. The comparison uses whole seconds, so milliseconds below a full second are
        // dropped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return toldSeconds == ms / 1000; }, 3000)) << ms;
    }

    // Declared before the engine, so it is in place when the engine is built and outlives it.
    QmlWarningCollector collector;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    qint64 micros = kNow * 1'000'000;
    TimeCenterService *clock = nullptr;
    // Written by the connection made in SetUp; setNowMs watches it to learn that the listeners
    // have been told.
    qint64 toldSeconds = 0;
};

} // namespace

// Two tags have no usable start time, one missing and one 0, and must not even create the counter
// item. The other two started 65 seconds before kNow, so the counter reads 1 minute 5 seconds. The
// leading space in its text keeps it apart from the state.
TEST_F(StateTagViewTest, WorkTagShowsTheCounterOnlyForAStartTimeAndFollowsTheClock)
{
    ASSERT_TRUE(load(QStringLiteral(R"(
    WorkTagWithCount { objectName: "absent"; workingState: 3 }
    WorkTagWithCount { objectName: "zero"; workingState: 3; workingStateTime: 0 }
    WorkTagWithCount { objectName: "running"; workingState: 3; workingStateTime: %1 - 65 }
    WorkTagWithCount { objectName: "unknown"; workingState: 7; workingStateTime: %1 - 65 }
)")
                         .arg(kNow)));
    setNowMs(kNow * 1000);

    const auto counterOf = [&](const char *name) { return findItem(named(name), QStringLiteral("counterText")); };
    EXPECT_EQ(counterOf("absent"), nullptr);
    EXPECT_EQ(counterOf("zero"), nullptr);
    QQuickItem *counter = counterOf("running");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral(" 1分5秒"));
    EXPECT_EQ(counter->property("color").value<QColor>(), QColor::fromRgba(0xFFDE4825));

    // The tag's frame is looked up inside the component, since the counter and the text are both
    // measured against it.
    QQuickItem *tag = findItem(named("running"), QStringLiteral("workTag"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->height(), 22);
    EXPECT_EQ(tag->property("color").value<QColor>(), QColor::fromRgba(0xFFFEE8E4));
    EXPECT_EQ(findItem(tag, QStringLiteral("workTagText"))->property("text").toString(), QStringLiteral("等待中"));
    // The counter is inside the frame, after the text.
    const QRectF counterRect = counter->mapRectToItem(tag, QRectF(0, 0, counter->width(), counter->height()));
    EXPECT_TRUE(QRectF(0, 0, tag->width(), tag->height()).contains(counterRect));

    // The same counter item is read again after one second, which shows that its text is bound to
    // the service's clock and not worked out once at creation.
    setNowMs((kNow + 1) * 1000);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral(" 1分6秒"));

    // A state outside the table: no text, grey frame, the counter still in grey.
    QQuickItem *unknown = findItem(named("unknown"), QStringLiteral("workTag"));
    EXPECT_EQ(findItem(unknown, QStringLiteral("workTagText"))->property("text").toString(), QString());
    // border is a grouped property, so it comes back as an object of its own, from which the
    // colour is then read.
    EXPECT_EQ(unknown->property("border").value<QObject *>()->property("color").value<QColor>(),
              QColor::fromRgba(0xFF767777));
    EXPECT_EQ(counterOf("unknown")->property("color").value<QColor>(), QColor::fromRgba(0xFF767777));
}

// The delegates' names are built from the model, so the null entry is called "statenull". A hidden
// tag must have the size 0 by 0, because one that is merely invisible could still carry a size
// into a layout that reads it.
TEST_F(StateTagViewTest, VehicleStateTagTakesNoRoomExceptForFreeDeliveringAndReturning)
{
    ASSERT_TRUE(load(QStringLiteral(R"(
    Repeater {
        model: [0, 1, 2, 3, 4, 5, 6, null]
        VehicleStateTag { required property var modelData; objectName: "state" + modelData; workingState: modelData }
    }
)")));
    struct Case
    {
        const char *name;
        bool shown;
        const char *text;
        int iconSize;
    };
    const Case cases[] = {
        {"state0", false, "", 0},       {"state2", false, "", 0},       {"state3", false, "", 0},
        {"state6", false, "", 0},       {"statenull", false, "", 0},    {"state1", true, "空闲中", 10},
        {"state4", true, "配送中", 12}, {"state5", true, "返程中", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *tag = findItem(root.get(), QString::fromLatin1(c.name));
        ASSERT_NE(tag, nullptr);
        if (!c.shown) {
            EXPECT_EQ(tag->size(), QSizeF(0, 0));
            continue;
        }
        // The size is the same for the three shown states, although the icon is 10 wide for one
        // and 12 for the others.
        EXPECT_EQ(tag->size(), QSizeF(59, 22));
        QQuickItem *icon = findItem(tag, QStringLiteral("stateIcon"));
        QQuickItem *text = findItem(tag, QStringLiteral("stateText"));
        EXPECT_EQ(icon->size(), QSizeF(c.iconSize, c.iconSize));
        EXPECT_TRUE(icon->property("valid").toBool());
        EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(c.text));
        // Icon, 3 points, text, all inside the tag.
        const QRectF iconRect = icon->mapRectToItem(tag, QRectF(0, 0, icon->width(), icon->height()));
        const QRectF textRect = text->mapRectToItem(tag, QRectF(0, 0, text->width(), text->height()));
        // Both rectangles were mapped into the tag, so the gap does not depend on how the icon and
        // the text are nested inside it.
        EXPECT_DOUBLE_EQ(textRect.left() - iconRect.right(), 3);
        EXPECT_GE(iconRect.left(), 0);
        EXPECT_LE(textRect.right(), 59);
    }
}

// Codes 0 and 1 are the resting states, 11 and 12 the switching ones. 5 and null have no entry and
// must take no room.
TEST_F(StateTagViewTest, PowerTagBlinksWhileSwitchingAndUnknownStatesHaveNoTag)
{
    ASSERT_TRUE(load(QStringLiteral(R"(
    Repeater {
        model: [0, 1, 11, 12, 5, null]
        PowerTag { required property var modelData; objectName: "power" + modelData; openStatus: modelData }
    }
)")));
    struct Case
    {
        const char *name;
        const char *text;
        bool blinks;
    };
    const Case cases[] = {
        {"power0", "已关机", false},
        {"power1", "已开机", false},
        {"power11", "开机中", true},
        {"power12", "关机中", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *tag = findItem(root.get(), QString::fromLatin1(c.name));
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->height(), 21);
        QQuickItem *text = findItem(tag, QStringLiteral("powerText"));
        EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(text->property("blink").toBool(), c.blinks);
        auto *animation = text->findChild<QObject *>(QStringLiteral("blinkAnimation"));
        ASSERT_NE(animation, nullptr);
        // The blink flag says what was asked for; the running animation shows that it is carried
        // out, and that a steady tag keeps none going.
        EXPECT_EQ(animation->property("running").toBool(), c.blinks);
    }
    for (const char *name : {"power5", "powernull"})
        EXPECT_EQ(findItem(root.get(), QString::fromLatin1(name))->size(), QSizeF(0, 0)) << name;
}

TEST_F(StateTagViewTest, EmptyPlaceholderFillsTheScreenWidthAndFadesInOnce)
{
    // Set before loading and different from the 375 of the window, so a width of 414 can only have
    // come from MediaData.
    toolkit::MediaData::instance().setSize(QSizeF(414, 896));
    ASSERT_TRUE(load(QStringLiteral(R"(
    EmptyWidget { objectName: "defaults" }
    EmptyWidget { objectName: "own"; emptyString: "点击添加创建新的通知"; topSpace: 40 }
)")));
    QQuickItem *block = named("defaults");
    EXPECT_EQ(block->width(), 414);
    EXPECT_EQ(block->property("color").value<QColor>(), QColor::fromRgba(0xFFEDEFF3));
    QQuickItem *image = findItem(block, QStringLiteral("emptyImage"));
    QQuickItem *text = findItem(block, QStringLiteral("emptyText"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("暂无数据"));
    EXPECT_DOUBLE_EQ(image->y(), 142.5);
    EXPECT_EQ(image->size(), QSizeF(192, 126.5));
    // The picture sits 35 to the right of the middle: (414 - 192) / 2 = 111, plus 35, is x = 146.
    EXPECT_DOUBLE_EQ(image->x(), (414 - 192) / 2.0 + 35);
    // The parts are stacked from the top space down: 142.5 + 126.5 + 20 = 289. The block then ends
    // 23 below the text, so its height follows the font.
    EXPECT_DOUBLE_EQ(text->y(), 142.5 + 126.5 + 20);
    EXPECT_DOUBLE_EQ(block->height(), text->y() + text->height() + 23);
    QQuickItem *own = named("own");
    EXPECT_EQ(findItem(own, QStringLiteral("emptyText"))->property("text").toString(),
              QStringLiteral("点击添加创建新的通知"));
    EXPECT_DOUBLE_EQ(findItem(own, QStringLiteral("emptyImage"))->y(), 40);

    // The fade: under way at first, then at 1 after 600 ms, and it does not start again.
    EXPECT_LT(block->opacity(), 1);
    auto *fade = block->findChild<QObject *>(QStringLiteral("emptyFade"));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->property("duration").toInt(), 600);
    // The limit is far above the fade's 600 ms, to leave room for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return block->opacity() == 1; }, 2000));
    // Hiding and showing is what would restart a fade tied to visibility; after 50 ms such a
    // restart would show as an opacity below 1.
    block->setVisible(false);
    block->setVisible(true);
    QTest::qWait(50);
    EXPECT_EQ(block->opacity(), 1);
    EXPECT_FALSE(fade->property("running").toBool());
    // MediaData is shared with the tests that follow, so the wide screen must not stay set.
    toolkit::MediaData::instance().setSize(QSizeF(375, 812));
}

// Each kind appears once with its property set and once without. The defaults are full time, open
// and unsupported, so a value that has not arrived yet does not show a vehicle as locked.
TEST_F(StateTagViewTest, SmallTagsShowTheirTextsAndColours)
{
    ASSERT_TRUE(load(QStringLiteral(R"(
    WorkTypeTag { objectName: "partTime"; isPartTime: true }
    WorkTypeTag { objectName: "fullTime" }
    LockTag { objectName: "locked"; isLocked: true }
    LockTag { objectName: "unknownLock" }
    BleControlTag { objectName: "ble"; supported: true }
    BleControlTag { objectName: "noBle" }
)")));
    const auto textOf = [&](const char *name, const char *part) {
        return findItem(named(name), QString::fromLatin1(part))->property("text").toString();
    };
    EXPECT_EQ(textOf("partTime", "workTypeText"), QStringLiteral("兼职"));
    EXPECT_EQ(textOf("fullTime", "workTypeText"), QStringLiteral("全职"));
    EXPECT_EQ(textOf("locked", "lockText"), QStringLiteral("关"));
    EXPECT_EQ(textOf("unknownLock", "lockText"), QStringLiteral("开"));
    EXPECT_EQ(named("unknownLock")->property("color").value<QColor>(), QColor::fromRgba(0xFFFAE9E5));
    EXPECT_EQ(textOf("ble", "bleText"), QStringLiteral("推荐使用"));
    EXPECT_EQ(textOf("noBle", "bleText"), QStringLiteral("本车不支持"));
    EXPECT_EQ(named("ble")->height(), 22);
}

// One model has a null placeholder and is counted down through its template; the other has a text,
// which is shown as it stands although a timestamp is present too. The ${timestamp} parts sit in
// ordinary quotes, so QML passes them on literally and the component fills them in.
TEST_F(StateTagViewTest, BoardCountdownTakesTheVehicleStateAsItIs)
{
    ASSERT_TRUE(load(QStringLiteral(R"(
    property var model: ({ timestamp: %1 + 61, normalTemplate: "剩${timestamp}", overTimeTemplate: "超${timestamp}",
                           iconIndex: 4, placeholder: null })
    property var waiting: ({ timestamp: %1 + 61, placeholder: "等待调度", iconIndex: 2 })
    VehicleStateCountdown { objectName: "running"; vehicleState: parent.model }
    VehicleStateCountdown { objectName: "waiting"; vehicleState: parent.waiting }
)")
                         .arg(kNow)));
    setNowMs(kNow * 1000);
    // The target is 61 seconds ahead and the text reads 1 minute: the odd second is dropped,
    // unlike in the work tag's counter.
    EXPECT_EQ(findItem(named("running"), QStringLiteral("countdownText"))->property("text").toString(),
              QStringLiteral("剩1分"));
    EXPECT_TRUE(findItem(named("running"), QStringLiteral("countdownIcon"))->isVisible());
    EXPECT_EQ(findItem(named("waiting"), QStringLiteral("countdownText"))->property("text").toString(),
              QStringLiteral("等待调度"));
}
