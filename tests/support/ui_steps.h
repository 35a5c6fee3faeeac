#pragma once

// The steps of a test that drives QML as a person would, shared by every test area: tap an item,
// save what a window shows for review, and check that an item a step needs was found. The items
// are found with support/visual_tree.h (its rule: a search covers what lies under its root).
//
// A step given a missing item fails the test with a message that names it and returns; the test
// ends at its next ASSERT (or ASSERT_NO_FATAL_FAILURE around the step), and the program goes on.
#include "support/visual_tree.h"
#include "toolkit/binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

/// Whether an item looked up as `what` was found; the failure names it. A step asserts it before
/// it uses the item, so a missing item ends the test instead of the test program:
///     QQuickItem *tick = findItem(row, "tick");
///     ASSERT_TRUE(found(tick, "tick"));
inline ::testing::AssertionResult found(const QQuickItem *item, const QString &what)
{
    if (item)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no item " << what.toStdString() << " was found";
}

/// A mouse click at `point` (in `item`'s coordinates) in the window that shows `item`, then
/// `settleMs` of events (none with 0). A missing item, or one in no window, fails the test.
inline void tapAt(QQuickItem *item, QPointF point, int settleMs = 100)
{
    ASSERT_TRUE(found(item, QStringLiteral("to tap")));
    ASSERT_NE(item->window(), nullptr) << "the item to tap (" << item->objectName().toStdString()
                                       << ") is in no window";
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->mapToScene(point).toPoint());
    if (settleMs > 0)
        QTest::qWait(settleMs);
}

/// A mouse click at the centre of `item`, then `settleMs` of events (none with 0).
inline void tap(QQuickItem *item, int settleMs = 100)
{
    ASSERT_TRUE(found(item, QStringLiteral("to tap")));
    tapAt(item, QPointF(item->width() / 2, item->height() / 2), settleMs);
}

/// A mouse click at `point` (in `item`'s coordinates) once the item has come to rest inside its
/// window: a page sliding in or a panel turning moves it, and a click sent meanwhile lands beside it.
inline void tapAtRest(QQuickItem *item, QPointF point, int timeoutMs = 5000)
{
    ASSERT_TRUE(found(item, QStringLiteral("to tap")));
    QQuickWindow *window = item->window();
    ASSERT_NE(window, nullptr) << "the item to tap (" << item->objectName().toStdString() << ") is in no window";
    QPoint at(-1, -1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QPoint now = item->mapToScene(point).toPoint();
            const bool still = now == at && QRect(QPoint(), window->size()).contains(now);
            at = now;
            return still;
        },
        timeoutMs))
        << "the item to tap (" << item->objectName().toStdString() << ") did not come to rest in its window";
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

/// Lets `settleMs` of transitions pass, then saves what `window` shows as
/// renders/<folder>/<name>.png in the test program's folder ($BOOTVANE_BIN_DIR, which the test
/// main sets) and returns the picture. `name` may end in ".png".
inline QImage render(QQuickWindow *window, const QString &folder, const QString &name, int settleMs = 450)
{
    if (!window) {
        ADD_FAILURE() << "no window to render as " << name.toStdString();
        return {};
    }
    QTest::qWait(settleMs);
    const QImage shot = window->grabWindow();
    QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
    dir.mkpath(QStringLiteral("renders/") + folder);
    const QString file = name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".png");
    EXPECT_TRUE(shot.save(dir.filePath(QStringLiteral("renders/%1/%2").arg(folder, file)))) << file.toStdString();
    return shot;
}

/// The folder of the test program's pictures under renders/: its area, the program's name
/// without "_tests" (renders/notify for notify_tests).
inline QString renderFolder()
{
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (program.endsWith(QLatin1String("_tests")))
        program.chop(6);
    return program;
}

/// What the app's window (the binding's, where the pages are shown) shows, saved as
/// renders/<area>/<name>.png (see renderFolder and the other render()).
inline QImage render(const QString &name, int settleMs = 700)
{
    return render(toolkit::Binding::ensureInitialized().window(), renderFolder(), name, settleMs);
}
