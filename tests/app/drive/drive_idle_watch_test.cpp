// The idle rule both control loops share: which ticks count, when the dialog opens, what each of
// its answers does, and that answers arriving after the loop is gone do nothing.
#include "drive/drive_idle_watch.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using app::DriveIdleWatch;

namespace {

constexpr int kLimit = 3;

/// A watch on a recording page: every dialog opened or closed and every exit, in order.
struct WatchedPage
{
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    QObject dialogToken;
    QStringList events;
    std::function<void()> onExit, onContinue, onCountdownEnd;
    DriveIdleWatch watch{owner.get(),
                         kLimit,
                         [this](std::function<void()> exit, std::function<void()> cont, std::function<void()> end) {
                             events.append(QStringLiteral("open"));
                             onExit = std::move(exit);
                             onContinue = std::move(cont);
                             onCountdownEnd = std::move(end);
                             return DriveIdleWatch::DialogHandle(&dialogToken);
                         },
                         [this](const DriveIdleWatch::DialogHandle &dialog) {
                             events.append(dialog.data() == &dialogToken ? QStringLiteral("close")
                                                                         : QStringLiteral("close other"));
                         },
                         {[this] { events.append(QStringLiteral("exit")); },
                          [this] { events.append(QStringLiteral("countdown exit")); }}};

    /// One tick per letter: '.' no input, 's' steering, 't' throttle, 'b' reverse throttle, 'x' a
    /// tick that sends no inputs and so does not count (no link, no grant).
    void ticks(const char *script, bool ending = false)
    {
        for (const char *c = script; *c; ++c) {
            const qreal steer = *c == 's' ? 0.3 : 0;
            const qreal throttle = *c == 't' ? 0.5 : *c == 'b' ? -0.5 : 0;
            if (*c != 'x')
                watch.count(steer, throttle);
            watch.openDialogIfDue(ending);
        }
    }
};

TEST(DriveIdleWatchTest, TheDialogOpensOnceWhenTheIdleCountReachesTheLimit)
{
    struct Case
    {
        const char *script;
        bool ending;
        int idleTicks;
        int dialogs;
    };
    const Case cases[] = {
        {"..", false, 2, 0},      {"...", false, 3, 1},   {"......", false, 6, 1}, // past the limit: no second dialog
        {"..s..", false, 2, 0},                                                    // steering restarts the count
        {"..t..", false, 2, 0},   {"..b..", false, 2, 0},                          // so does reversing
        {"..s...", false, 3, 1},  {"...", true, 3, 0},                             // an ending drive asks nothing
        {"...xxxx", false, 3, 1}, // ticks that do not count leave the count at the limit: one dialog
        {"..xx.x", false, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.ending ? " ending" : ""));
        WatchedPage page;
        page.ticks(c.script, c.ending);
        EXPECT_EQ(page.watch.ticks(), c.idleTicks);
        EXPECT_EQ(page.events.count(QStringLiteral("open")), c.dialogs);
    }
}

TEST(DriveIdleWatchTest, EachAnswerOfTheDialog)
{
    struct Case
    {
        const char *answer;
        std::function<void(WatchedPage &)> give;
        QStringList events; // after "open"
        int idleTicks;
    };
    const Case cases[] = {
        // The dialog closes itself on "直接退出".
        {"直接退出", [](WatchedPage &p) { p.onExit(); }, {QStringLiteral("exit")}, kLimit},
        {"继续遥控", [](WatchedPage &p) { p.onContinue(); }, {QStringLiteral("close")}, 0},
        {"count-down end",
         [](WatchedPage &p) { p.onCountdownEnd(); },
         {QStringLiteral("close"), QStringLiteral("countdown exit")},
         kLimit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        WatchedPage page;
        page.ticks("...");
        ASSERT_EQ(page.events, QStringList{QStringLiteral("open")});
        c.give(page);
        EXPECT_EQ(page.events.mid(1), c.events);
        EXPECT_EQ(page.watch.ticks(), c.idleTicks);
    }

    // After "继续遥控" the count starts again and the dialog comes back at the limit.
    WatchedPage page;
    page.ticks("...");
    page.onContinue();
    page.ticks("...");
    EXPECT_EQ(page.events.count(QStringLiteral("open")), 2);
}

TEST(DriveIdleWatchTest, AnswersAfterTheLoopIsGoneDoNothing)
{
    WatchedPage page;
    page.ticks("...");
    page.owner.reset();
    page.onExit();
    page.onContinue();
    page.onCountdownEnd();
    EXPECT_EQ(page.events, QStringList{QStringLiteral("open")});
    EXPECT_EQ(page.watch.ticks(), kLimit);
}

TEST(DriveIdleWatchTest, ClosingNamesTheIdleDialog)
{
    WatchedPage page;
    page.watch.closeDialog(); // none opened yet: the page is asked with no dialog
    page.ticks("...");
    page.watch.closeDialog();
    EXPECT_EQ(page.events,
              (QStringList{QStringLiteral("close other"), QStringLiteral("open"), QStringLiteral("close")}));
}

} // namespace
