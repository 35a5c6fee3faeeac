// The labels that run on the app clock: their texts over a table of (inputs, now), when the
// countdown reports its end, and what they cost the clock (one computation per label per
// second, none between seconds, nothing after the label is gone).
#include "widgets/common_countdown_view.h"
#include "widgets/common_item_header.h"
#include "widgets/counter_view.h"
#include "widgets/template_countdown_view.h"

#include "pagekit/container.h"
#include "services/time_center_service.h"
#include "support/qml_warning_collector.h"
#include "toolkit/lifecycle.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using app::CommonCountdownViewState;
using app::CountdownTemplate;
using app::CountDownViewState;
using app::CounterViewState;
using app::LabelFace;
using app::TemplateCountdownViewState;
using app::TimeCenterService;
using pagekit::Container;
using toolkit::AppLifecycleState;
using toolkit::Lifecycle;

namespace {

// A fixed instant that the labels count to or from. The tests supply the present themselves, so
// the results do not depend on the machine's clock.
constexpr qint64 kTarget = 1'797'386'400; // epoch seconds
const QColor kBlue = QColor::fromRgba(0xFF0855F2);
const QColor kGrey = QColor::fromRgba(0xFF333333);
const QColor kRed = QColor::fromRgba(0xFFFF0000);

/// The time left or overdue at `nowMs` for a target of kTarget.
qint64 nowSeconds(qint64 nowMs)
{
    // The division drops the milliseconds, so kTarget * 1000 + 999 still gives kTarget and a label
    // reads 0 seconds left for that whole second.
    return nowMs / 1000;
}

TEST(ClockLabelFaces, CommonCountdownAndOrderCard)
{
    struct Case
    {
        qint64 nowMs;
        const char *common; // prefixes "到站剩余" / "到站已晚点"
        const char *card;
        bool overdue;
    };
    const qint64 t = kTarget * 1000;
    // Below 60 the count is shown in seconds, from 60 on in whole minutes rounded down, with no
    // step to hours: 119 s gives 1 minute and 3700 s gives 61. Exactly 0 still belongs to the time
    // left; overdue begins one full second later.
    const Case cases[] = {
        {t - 59'000, "到站剩余59秒", "剩余59秒", false},
        {t - 60'000, "到站剩余1分", "剩余1分", false},
        {t - 119'000, "到站剩余1分", "剩余1分", false},
        {t - 120'000, "到站剩余2分", "剩余2分", false},
        {t, "到站剩余0秒", "剩余0秒", false},
        {t + 999, "到站剩余0秒", "剩余0秒", false}, // the same second still counts as 0 left
        {t + 1'000, "到站已晚点1秒", "超时1秒", true},
        {t + 59'000, "到站已晚点59秒", "超时59秒", true},
        {t + 60'000, "到站已晚点1分", "超时1分", true},
        {t + 3'700'000, "到站已晚点61分", "超时61分", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nowMs - t);
        const LabelFace common = CommonCountdownViewState::faceAt(kTarget, QStringLiteral("到站剩余"),
                                                                  QStringLiteral("到站已晚点"), nowSeconds(c.nowMs));
        EXPECT_EQ(common.text, QString::fromUtf8(c.common));
        EXPECT_EQ(common.overdue, c.overdue);
        EXPECT_EQ(common.color, c.overdue ? kRed : kBlue);
        const LabelFace card = CountDownViewState::faceAt(kTarget, nowSeconds(c.nowMs));
        EXPECT_EQ(card.text, QString::fromUtf8(c.card));
        EXPECT_EQ(card.color, c.overdue ? kRed : kBlue);
    }
    // No target: nothing shown (the models read an absent time as 0), the card likewise.
    for (const std::optional<qint64> none : {std::optional<qint64>(), std::optional<qint64>(0)}) {
        // Read as a real time, 0 would be overdue by kTarget seconds. The empty text and the false
        // flag therefore show that 0 is treated like an absent value before anything is
        // subtracted.
        const LabelFace face = CommonCountdownViewState::faceAt(none, QStringLiteral("a"), QStringLiteral("b"),
                                                                kTarget);
        EXPECT_EQ(face.text, QString());
        EXPECT_FALSE(face.overdue);
    }
    EXPECT_EQ(CountDownViewState::faceAt(std::nullopt, kTarget).text, QString());
}

TEST(ClockLabelFaces, TemplateCountdown)
{
    const QString left = QStringLiteral("剩${timestamp}");
    const QString over = QStringLiteral("超${timestamp}");
    struct Case
    {
        const char *name;
        // The fields in order are the timestamp, the template for time left, the one for overdue,
        // the placeholder and the icon index.
        CountdownTemplate inputs;
        qint64 now;
        // The text shown before, which faceAt falls back on when the current phase has no
        // template.
        QString previous;
        QString text;
        bool overdue;
        int icon; // 0: none
    };
    // A placeholder replaces the text and drops the icon, yet the overdue flag is still worked
    // out, and a timestamp of 0 then counts as overdue. Without a placeholder, a missing timestamp
    // clears the text even if there was a previous one. Only the first token in a template is
    // replaced. Icon indexes 0 and 5 both end up as no icon.
    const std::vector<Case> cases = {
        {"left", {kTarget, left, over, {}, 1}, kTarget - 90, {}, QStringLiteral("剩1分"), false, 1},
        {"zero", {kTarget, left, over, {}, 4}, kTarget, {}, QStringLiteral("剩0秒"), false, 4},
        {"overdue", {kTarget, left, over, {}, 2}, kTarget + 5, {}, QStringLiteral("超5秒"), true, 2},
        {"token twice",
         {kTarget, QStringLiteral("剩${timestamp}/${timestamp}"), over, {}, 3},
         kTarget - 7,
         {},
         QStringLiteral("剩7秒/${timestamp}"),
         false,
         3},
        {"no token",
         {kTarget, QStringLiteral("等待中"), over, {}, 1},
         kTarget - 7,
         {},
         QStringLiteral("等待中"),
         false,
         1},
        {"icon 0", {kTarget, left, over, {}, 0}, kTarget - 7, {}, QStringLiteral("剩7秒"), false, 0},
        {"icon 5", {kTarget, left, over, {}, 5}, kTarget - 7, {}, QStringLiteral("剩7秒"), false, 0},
        {"placeholder before",
         {kTarget, left, over, QStringLiteral("等待调度"), 2},
         kTarget - 7,
         {},
         QStringLiteral("等待调度"),
         false,
         0},
        {"placeholder after",
         {kTarget, left, over, QStringLiteral("等待调度"), 2},
         kTarget + 7,
         {},
         QStringLiteral("等待调度"),
         true,
         0},
        {"placeholder, no timestamp",
         {0, left, over, QStringLiteral("等待调度"), 2},
         kTarget,
         {},
         QStringLiteral("等待调度"),
         true,
         0},
        {"no timestamp", {0, left, over, {}, 2}, kTarget, QStringLiteral("old"), QString(), false, 0},
        {"absent timestamp", {std::nullopt, left, over, {}, 2}, kTarget, {}, QString(), false, 0},
        {"no template for the phase",
         {kTarget, left, std::nullopt, {}, 1},
         kTarget + 3,
         QStringLiteral("剩0秒"),
         QStringLiteral("剩0秒"),
         true,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LabelFace face = TemplateCountdownViewState::faceAt(c.inputs, c.now, c.previous);
        EXPECT_EQ(face.text, c.text);
        EXPECT_EQ(face.overdue, c.overdue);
        EXPECT_EQ(face.color, c.overdue ? kRed : kGrey);
        // The expected icon goes through the same lookup as the real one, so the table needs only
        // the index and does not repeat what the lookup returns.
        EXPECT_EQ(face.icon, TemplateCountdownViewState::iconFor(c.icon));
    }
}

TEST(ClockLabelFaces, Counter)
{
    // This constructor ignores the alpha bits and gives an opaque colour, unlike fromRgba above,
    // which needs the leading FF.
    const QColor orange(0xFF7D00);
    EXPECT_EQ(CounterViewState::faceAt(kTarget - 42, orange, kTarget).text, QStringLiteral(" 42秒"));
    // The counter counts up from its start and keeps the seconds beside the minutes: 754 = 12 * 60
    // + 34. The leading space is part of the text.
    EXPECT_EQ(CounterViewState::faceAt(kTarget - 754, orange, kTarget).text, QStringLiteral(" 12分34秒"));
    EXPECT_EQ(CounterViewState::faceAt(kTarget - 754, orange, kTarget).color, orange);
    EXPECT_EQ(CounterViewState::faceAt(std::nullopt, orange, kTarget).text, QString());
}

/// The app clock, telling how many receivers its seconds have.
class ProbedClock : public TimeCenterService
{
public:
    // receivers() is protected in QObject, which is why the probe is a subclass. The number
    // includes the fixture's own connection, so the tests compare differences instead of totals.
    [[nodiscard]] int secondListeners() const { return receivers(SIGNAL(currentSecondsChanged(qint64))); }
};

/// A registered app clock driven by hand.
class DrivenClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The container and the lifecycle are shared by the whole process, so both are brought to
        // a known state before the service is built.
        Container::instance().reset();
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
        auto service = std::make_unique<ProbedClock>();
        // The time source is installed before init(), so the service starts from the driven time.
        // The lambda reads the fixture's field on each call, so a test moves time just by
        // assigning to micros.
        service->setMicrosClock([this] { return micros; });
        service->init();
        // The raw pointer is taken before ownership moves to the container below; afterwards the
        // fixture only observes the service.
        clock = service.get();
        // Seeded with the present value, so that a setNowMs() within the current second finds its
        // condition met without needing a signal.
        toldSeconds = clock->currentSeconds();
        // The clock is also the context object, so the connection ends together with it.
        QObject::connect(clock, &TimeCenterService::currentSecondsChanged, clock,
                         [this](qint64 s) { toldSeconds = s; });
        Container::instance().put<TimeCenterService>(std::move(service), Container::Scope::Permanent);
    }

    void TearDown() override
    {
        // A test may have left the app paused, so the shared state is put back for whichever test
        // runs next.
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
        Container::instance().reset();
    }

    /// Moves the clock to `ms` and waits until it has told its listeners. (A running clock reads
    /// its value live, so currentSeconds() moves at once; the labels hear of it at the next
    /// wake-up.)
    void setNowMs(qint64 ms)
    {
        // The wait compares whole seconds. A move within the second already reported, say from +0
        // to +300 ms, therefore returns at once without running the event loop. A failed ASSERT
        // leaves only this helper, and the calling test carries on.
        micros = ms * 1000;
        ASSERT_TRUE(QTest::qWaitFor([&] { return toldSeconds == ms / 1000; }, 3000)) << ms;
    }

    // Kept in microseconds, and starting 10 s before the target.
    qint64 micros = (kTarget - 10) * 1'000'000;
    ProbedClock *clock = nullptr;
    qint64 toldSeconds = 0;
};

TEST_F(DrivenClockTest, LabelShowsTheClocksValueAtOnceAndFollowsItsSeconds)
{
    // The label is given no clock; it finds the registered one by itself, so the fixture must have
    // put the service into the container first.
    CommonCountdownViewState label;
    label.setNormalPrefix(QStringLiteral("剩余"));
    label.setTargetTime(kTarget);
    EXPECT_EQ(label.text(), QStringLiteral("剩余10秒")); // no empty text until the next second
    setNowMs(kTarget * 1000 - 4'000);
    EXPECT_EQ(label.text(), QStringLiteral("剩余4秒"));
    // The clock stands at 4 s before kTarget, so 64 s are left, which is shown as 1 minute.
    label.setTargetTime(kTarget + 60); // a new input shows at once
    EXPECT_EQ(label.text(), QStringLiteral("剩余1分"));
}

TEST_F(DrivenClockTest, FinishedFiresOncePerTargetWhenItsTimeRunsOut)
{
    CommonCountdownViewState label;
    QSignalSpy finished(&label, &CommonCountdownViewState::finished);
    label.setTargetTime(kTarget);

    // Several values inside the zero second: one call.
    setNowMs(kTarget * 1000 - 1'000);
    EXPECT_EQ(finished.count(), 0);
    // Only the first step changes the second. The steps to 300 and 999 return immediately, so the
    // wait after the loop is what gives the clock time to wake up and the label a chance to fire
    // twice.
    for (const qint64 ms : {0, 300, 999})
        setNowMs(kTarget * 1000 + ms);
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 1);
    setNowMs(kTarget * 1000 + 5'000); // later seconds: no more
    EXPECT_EQ(finished.count(), 1);

    // A new target is armed again; a stall from +2 s to -3 s (no zero second seen) still fires.
    label.setTargetTime(kTarget + 7);
    setNowMs((kTarget + 7) * 1000 - 2'000);
    setNowMs((kTarget + 7) * 1000 + 3'000);
    EXPECT_EQ(finished.count(), 2);

    // The zero second passed in the background: nothing on return.
    label.setTargetTime(kTarget + 20);
    // Two seconds are left when the app is paused, so the label has seen this target as still
    // running before the gap.
    setNowMs((kTarget + 20) * 1000 - 2'000);
    Lifecycle::instance().setState(AppLifecycleState::Paused);
    // Assigned directly, since setNowMs() would wait for the clock to report the new second, and
    // here time has to pass the target while the app is paused.
    micros = (kTarget + 20 + 3) * 1'000'000LL;
    Lifecycle::instance().setState(AppLifecycleState::Resumed);
    setNowMs((kTarget + 23) * 1000);
    QTest::qWait(20);
    // Neither prefix was set on this label, so the overdue text is just the bare count.
    EXPECT_EQ(label.text(), QStringLiteral("3秒"));
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(DrivenClockTest, NoTargetNeverFinishes)
{
    CommonCountdownViewState label;
    QSignalSpy finished(&label, &CommonCountdownViewState::finished);
    // Setting 0 leaves the label without a target, the same as not having one.
    label.setTargetTime(0);
    setNowMs(0 + 1'000); // the clock passes 0 long ago; nothing to count from
    // The step before went back to second 1, where a real target of 0 would be 1 s overdue. This
    // one jumps far ahead, so neither direction may bring out a text or a signal.
    setNowMs(kTarget * 1000);
    EXPECT_EQ(label.text(), QString());
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(DrivenClockTest, MillisecondsBetweenSecondsCostNothingAndGoneLabelsAreNotCalled)
{
    QSignalSpy millis(clock, &TimeCenterService::mCurrentMillisChanged); // keeps the 1 ms clock running
    std::vector<std::unique_ptr<app::ClockLabelState>> labels;
    // Gives 125 labels of each kind, with inputs spread by i so that they do not all show the same
    // text.
    for (int i = 0; i < 500; ++i) {
        switch (i % 4) {
        case 0: {
            auto label = std::make_unique<CommonCountdownViewState>();
            label->setTargetTime(kTarget + i);
            labels.push_back(std::move(label));
            break;
        }
        case 1: {
            auto label = std::make_unique<TemplateCountdownViewState>();
            label->setInputs({kTarget + i, QStringLiteral("剩${timestamp}"), QStringLiteral("超${timestamp}"), {}, 1});
            labels.push_back(std::move(label));
            break;
        }
        case 2: {
            auto label = std::make_unique<CountDownViewState>();
            label->setPlanFinishTime(kTarget - i);
            labels.push_back(std::move(label));
            break;
        }
        default: {
            auto label = std::make_unique<CounterViewState>();
            label->setWorkingStateTime(kTarget - 3600 - i);
            labels.push_back(std::move(label));
            break;
        }
        }
    }
    setNowMs(kTarget * 1000);
    std::vector<int> before;
    // QSignalSpy can be neither copied nor moved, so the vector holds pointers. The spies are
    // attached after the clock has settled on kTarget, and so start from a count of 0.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto &label : labels) {
        before.push_back(label->recomputations());
        spies.push_back(std::make_unique<QSignalSpy>(label.get(), &app::ClockLabelState::faceChanged));
    }

    // 1000 steps inside one second: no label computes or emits.
    for (int ms = 1; ms < 1000; ms += 1) {
        micros = (kTarget * 1000 + ms) * 1000;
        // The event loop runs only at every 50th step, where the clock has to report the exact
        // millisecond. This proves that it really ticked inside the second, without which the
        // unchanged counts would mean nothing.
        if (ms % 50 == 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return clock->mCurrentMillis() == kTarget * 1000 + ms; }, 1000));
        }
    }
    // Steps 951 to 999 were set without a wait, so the clock gets a moment to deliver the last of
    // them.
    QTest::qWait(10);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->recomputations(), before[i]) << i;
        EXPECT_EQ(spies[i]->count(), 0) << i;
    }

    // The next second: one computation each.
    setNowMs(kTarget * 1000 + 1'000);
    // Computations are counted here, not changes of face, because a new second need not change the
    // text: 100 s and 99 s left both read 1 minute.
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->recomputations(), before[i] + 1) << i;

    // A destroyed label is no longer connected to the clock.
    spies.clear();
    const int listeners = clock->secondListeners();
    // Shrinking the vector destroys the last 400 labels. Each held one connection to the seconds
    // signal, so the count must fall by exactly 400, and by all 500 after the clear below.
    labels.resize(100);
    EXPECT_EQ(clock->secondListeners(), listeners - 400);
    labels.clear();
    // The fixture's own connection is still in place, which is what lets this wait end.
    setNowMs(kTarget * 1000 + 2'000); // nothing left to call
    EXPECT_EQ(clock->secondListeners(), listeners - 500);
}

TEST_F(DrivenClockTest, HiddenLabelsRedrawNothingAndCatchUpWhenShown)
{
    // A counter and a countdown on a page that is hidden as a whole, like a tab in the background.
    QmlWarningCollector collector;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Both uses of %1 become kTarget, so at that instant the counter is 100 s in and the countdown
    // has 2 s left. The URL only gives the component a name and a base for lookups; the source
    // comes from the string.
    component.setData(QStringLiteral(R"(
import QtQuick
import App
Item {
    property int finishedCount: 0
    Column {
        objectName: "page"
        CounterView { objectName: "counter"; workingStateTime: %1 - 100 }
        CommonCountdownView { objectName: "common"; targetTime: %1 + 2; normalPrefix: "剩余"; overtimePrefix: "超时"
                              onFinished: finishedCount += 1 }
    }
}
)")
                          .arg(kTarget)
                          .toUtf8(),
                      QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("hidden_clock_labels.qml"))));
    // create() hands the object to the caller. Declared after the engine, the root is destroyed
    // before it.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    setNowMs(kTarget * 1000);
    auto *page = root->findChild<QQuickItem *>(QStringLiteral("page"));
    auto *counterText = root->findChild<QQuickItem *>(QStringLiteral("counterText"));
    // The text is looked up inside its own view, as the name countdownText is shared by the other
    // countdown views.
    auto *commonText = root->findChild<QQuickItem *>(QStringLiteral("common"))
                           ->findChild<QQuickItem *>(QStringLiteral("countdownText"));
    ASSERT_TRUE(page && counterText && commonText);
    EXPECT_EQ(counterText->property("text").toString(), QStringLiteral(" 1分40秒"));
    EXPECT_EQ(commonText->property("text").toString(), QStringLiteral("剩余2秒"));
    // Taken while both views are shown, as the reference for the counts when hidden and when shown
    // again.
    const int listeners = clock->secondListeners();

    // Hidden: neither text moves; the counter stops listening, the countdown still ends on time.
    page->setVisible(false);
    // Only the counter disconnects. The countdown has to keep hearing the seconds, or its finished
    // signal would not come while the page is hidden.
    EXPECT_EQ(clock->secondListeners(), listeners - 1);
    // The text items are known here only as QQuickItem, which has no textChanged, so the signal is
    // named by its string signature.
    QSignalSpy counterMoves(counterText, SIGNAL(textChanged(QString)));
    QSignalSpy commonMoves(commonText, SIGNAL(textChanged(QString)));
    // These seconds take the countdown from 1 left through 0 to 1 overdue, so its end falls in the
    // middle of the hidden time.
    for (const qint64 ms : {1'000, 2'000, 3'000})
        setNowMs(kTarget * 1000 + ms);
    EXPECT_EQ(counterMoves.count(), 0);
    EXPECT_EQ(commonMoves.count(), 0);
    EXPECT_EQ(root->property("finishedCount").toInt(), 1);

    // Shown again: both show the present at once.
    page->setVisible(true);
    // The clock does not tick between showing the page and this check, so the new text comes from
    // becoming visible: 100 + 3 = 103 s. The countdown's target of kTarget + 2 is 1 s past.
    EXPECT_EQ(counterText->property("text").toString(), QStringLiteral(" 1分43秒"));
    EXPECT_EQ(commonText->property("text").toString(), QStringLiteral("超时1秒"));
    EXPECT_EQ(commonText->property("color").value<QColor>(), kRed);
    EXPECT_EQ(clock->secondListeners(), listeners);
    setNowMs(kTarget * 1000 + 4'000);
    EXPECT_EQ(counterText->property("text").toString(), QStringLiteral(" 1分44秒"));
    // Being shown again and ticking on must not report the same end a second time.
    EXPECT_EQ(root->property("finishedCount").toInt(), 1);
    EXPECT_EQ(collector.warnings(), QStringList());
}

TEST_F(DrivenClockTest, ViewsShowTheirStatesTextAndColour)
{
    QmlWarningCollector collector;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(
import QtQuick
import App
Column {
    property int finishedCount: 0
    CommonCountdownView { objectName: "common"; targetTime: %1 + 2; normalPrefix: "到站剩余"; overtimePrefix: "到站已晚点"
                          onFinished: parent.finishedCount += 1 }
    TemplateCountdownView { objectName: "template"; timestamp: %1 - 61; normalTemplate: "剩${timestamp}"
                            overTimeTemplate: "超${timestamp}"; iconIndex: 3 }
    TemplateCountdownView { objectName: "placeholder"; timestamp: %1 + 61; placeholder: "等待调度"; iconIndex: 3 }
    CountDownView { objectName: "card"; planFinishTime: %1 + 59 }
    CountDownView { objectName: "cardWithout" }
    CounterView { objectName: "counter"; workingStateTime: %1 - 754; color: "#FF7D00" }
}
)")
                          .arg(kTarget)
                          .toUtf8(),
                      QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("clock_labels.qml"))));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // The views were created 10 s earlier, so the texts checked below also show that they followed
    // the clock.
    setNowMs(kTarget * 1000);

    // Returns text and colour together, so one comparison covers both. An item that is not found
    // gives a marker text, which makes the check fail with a readable message.
    const auto textOf = [&](const char *name, const char *textName = "countdownText") {
        auto *view = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        auto *text = view ? view->findChild<QQuickItem *>(QString::fromLatin1(textName)) : nullptr;
        return text ? std::pair(text->property("text").toString(), text->property("color").value<QColor>())
                    : std::pair(QStringLiteral("<missing>"), QColor());
    };
    const auto iconOf = [&](const char *name) {
        return root->findChild<QQuickItem *>(QString::fromLatin1(name))
            ->findChild<QQuickItem *>(QStringLiteral("countdownIcon"));
    };
    EXPECT_EQ(textOf("common"), std::pair(QStringLiteral("到站剩余2秒"), kBlue));
    // The timestamp is 61 s past, which rounds down to 1 minute and selects the overdue template
    // and colour; the icon takes the same red.
    EXPECT_EQ(textOf("template"), std::pair(QStringLiteral("超1分"), kRed));
    EXPECT_TRUE(iconOf("template")->isVisible());
    EXPECT_EQ(iconOf("template")->height(), 16);
    EXPECT_EQ(iconOf("template")->property("color").value<QColor>(), kRed);
    // This view has an icon index of 3 as well, but the placeholder suppresses the icon. Its
    // timestamp is still 61 s ahead, so the colour stays grey.
    EXPECT_EQ(textOf("placeholder"), std::pair(QStringLiteral("等待调度"), kGrey));
    EXPECT_FALSE(iconOf("placeholder")->isVisible());
    EXPECT_EQ(textOf("card"), std::pair(QStringLiteral("剩余59秒"), kBlue));
    // No finish time is set on this card, which leaves its text empty.
    EXPECT_EQ(textOf("cardWithout").first, QString());
    EXPECT_EQ(textOf("counter", "counterText"), std::pair(QStringLiteral(" 12分34秒"), QColor(0xFF7D00)));

    // Two seconds on: the labels moved and the countdown reported its end to QML.
    setNowMs(kTarget * 1000 + 2'000);
    // Exactly 0 is left, so the text and the blue are still those of time left although the end is
    // already reported: finishing comes with the zero second, not with the first overdue one.
    EXPECT_EQ(textOf("common"), std::pair(QStringLiteral("到站剩余0秒"), kBlue));
    EXPECT_EQ(textOf("counter", "counterText").first, QStringLiteral(" 12分36秒"));
    EXPECT_EQ(root->property("finishedCount").toInt(), 1);
    EXPECT_EQ(collector.warnings(), QStringList());
}

} // namespace
