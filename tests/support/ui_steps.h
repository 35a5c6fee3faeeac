#pragma once

// The steps of a test that drives QML as a person would, shared by every test area: tap an item,
// save what a window shows for review, and check that an item a step needs was found. The items
// are found with support/visual_tree.h (its rule: a search covers what lies under its root).
//
// A step given a missing item fails the test with a message that names it and returns; the test
// ends at its next ASSERT (or ASSERT_NO_FATAL_FAILURE around the step), and the program goes on.
// A step that waits never keeps a bare item pointer across the wait: it holds the item in a
// HeldItem and fails, naming the item, when the app deleted it meanwhile. The same holds for a
// page's controller a test reads before and after a wait: it is held in a Held (heldControllerOf),
// the waits on it go through waitUntil, and the step asserts stillThere() after each wait.
#include "support/visual_tree.h"
#include "toolkit/binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <concepts>
#include <type_traits>
#include <utility>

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

/// The name of `item` in a step's messages: its objectName, else its type.
inline QString itemNameOf(const QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(none)");
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
}

/// An item a step keeps across a wait. While the step waits the app runs on, and a late reply may
/// delete the item (it rebuilds a list's rows, a Repeater's children, a tab's page): the item is
/// held in a QPointer with its name, and the step asserts stillThere() after each wait.
class HeldItem
{
public:
    explicit HeldItem(QQuickItem *item)
        : item_(item)
        , name_(itemNameOf(item))
    {
    }

    /// The item; null once it is gone.
    [[nodiscard]] QQuickItem *get() const { return item_.data(); }
    QQuickItem *operator->() const { return item_.data(); }
    explicit operator bool() const { return !item_.isNull(); }
    [[nodiscard]] const QString &name() const { return name_; }

    /// Whether the item is still there; the failure names the item that went away.
    [[nodiscard]] ::testing::AssertionResult stillThere() const
    {
        if (item_)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the item " << name_.toStdString() << " went away during the step";
    }

private:
    QPointer<QQuickItem> item_;
    QString name_;
};

/// The name of a class in a step's messages: without its namespace ("ThirdVehicleInfoView").
inline QString classNameOf(const char *qualified)
{
    const QString name = QString::fromLatin1(qualified);
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

/// An object other than an item that a step keeps across a wait, above all the controller of a
/// page: while the step waits the app runs on, and a reply, a timer or a tap may close the page
/// and free its controller. The object is held in a QPointer with its name; one with isClosed()
/// (a page's controller) counts as gone once it is closed too, as it no longer stands for what is
/// on screen. The step asserts stillThere() after each wait, and a wait's condition that reads
/// the object goes through waitUntil, which ends the wait instead of reading a freed object.
template <class T>
class Held
{
public:
    Held() = default;
    Held(T *object, QString name)
        : object_(object)
        , name_(std::move(name))
        , why_(QStringLiteral("it was not found"))
    {
    }

    /// Nothing held: stillThere() fails with `name` and `why` (the page on top is another one).
    static Held missing(QString name, QString why)
    {
        Held held(nullptr, std::move(name));
        held.why_ = std::move(why);
        return held;
    }

    /// The object; null once it is gone (deleted or closed) and when nothing was held.
    [[nodiscard]] T *get() const { return gone() ? nullptr : object_.data(); }
    T *operator->() const { return get(); }
    T &operator*() const { return *get(); }
    explicit operator bool() const { return !gone(); }
    [[nodiscard]] const QString &name() const { return name_; }

    /// Whether the object is still there; the failure names the object and how it went away.
    [[nodiscard]] ::testing::AssertionResult stillThere() const
    {
        if (!gone())
            return ::testing::AssertionSuccess();
        if (!held_)
            return ::testing::AssertionFailure() << "no " << name_.toStdString() << ": " << why_.toStdString();
        if (object_)
            return ::testing::AssertionFailure()
                   << "the " << name_.toStdString() << " went away during the step: its page was closed";
        return ::testing::AssertionFailure()
               << "the " << name_.toStdString() << " went away during the step: it was freed";
    }

private:
    [[nodiscard]] bool gone() const
    {
        if (!object_)
            return true;
        if constexpr (requires(const T &object) {
                          {
                              object.isClosed()
                              } -> std::convertible_to<bool>;
                      })
            return object_->isClosed();
        return false;
    }

    QPointer<T> object_;
    bool held_ = !object_.isNull();
    QString name_;
    QString why_;
};

/// The controller of `view` when it is a page view of class V (one with controller()), held for
/// the waits of a step; else nothing, and stillThere() fails naming V and `onTop`, what is shown
/// instead. The e2e fixture's topController<V>() passes the route on top:
///     const auto page = topController<app::XView>();
///     ASSERT_TRUE(page.stillThere());
///     ASSERT_TRUE(waitUntil(page, [&] { return page->loaded(); }, kWaitMs));
template <class V>
auto heldControllerOf(QObject *view, const QString &onTop)
{
    using C = std::remove_pointer_t<decltype(std::declval<const V &>().controller())>;
    const QString viewName = classNameOf(V::staticMetaObject.className());
    const auto *page = qobject_cast<const V *>(view);
    if (!page) {
        return Held<C>::missing(QStringLiteral("controller of ") + viewName,
                                QStringLiteral("the page on top is ")
                                    + (onTop.isEmpty() ? QStringLiteral("none") : onTop));
    }
    C *controller = page->controller();
    return Held<C>(controller, controller ? classNameOf(controller->metaObject()->className())
                                          : QStringLiteral("controller of ") + viewName);
}

/// Waits up to `timeoutMs` until `condition` holds, where `condition` reads the object held in
/// `held` (a Held or a HeldItem). The condition runs only while the object is there: once it has
/// gone the wait ends and fails naming it; a condition that never holds fails the wait too.
template <class Holder, class Condition>
::testing::AssertionResult waitUntil(const Holder &held, Condition &&condition, int timeoutMs)
{
    const bool met = QTest::qWaitFor([&] { return !held || condition(); }, timeoutMs);
    if (!held)
        return held.stillThere();
    if (!met)
        return ::testing::AssertionFailure()
               << "the wait on " << held.name().toStdString() << " ended after " << timeoutMs << " ms unmet";
    return ::testing::AssertionSuccess();
}

/// A mouse click at `point` (in `item`'s coordinates) once the item has come to rest inside its
/// window: a page sliding in or a panel turning moves it, and a click sent meanwhile lands beside it.
/// An item deleted meanwhile fails the step with its name.
inline void tapAtRest(QQuickItem *item, QPointF point, int timeoutMs = 5000)
{
    ASSERT_TRUE(found(item, QStringLiteral("to tap")));
    const HeldItem held(item);
    const QPointer<QQuickWindow> window = item->window();
    ASSERT_NE(window, nullptr) << "the item to tap (" << held.name().toStdString() << ") is in no window";
    QPoint at(-1, -1);
    const bool still = QTest::qWaitFor(
        [&] {
            if (!held || !window)
                return true;
            const QPoint now = held->mapToScene(point).toPoint();
            const bool same = now == at && QRect(QPoint(), window->size()).contains(now);
            at = now;
            return same;
        },
        timeoutMs);
    ASSERT_TRUE(held.stillThere());
    ASSERT_NE(window, nullptr) << "the window of " << held.name().toStdString() << " went away during the step";
    ASSERT_TRUE(still) << "the item to tap (" << held.name().toStdString() << ") did not come to rest in its window";
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

/// A mouse click at the centre of `item` once it stops moving: while a page slides in or a tab's
/// content scrolls to it, a click at its centre of the moment lands on whatever passes there when
/// the click arrives. It is at rest when no frame comes within 50 ms or two frames in turn put it
/// at the same place (at most 100 frames). An item deleted meanwhile fails the step with its name.
inline void tapCentreAtRest(QQuickItem *item)
{
    ASSERT_TRUE(found(item, QStringLiteral("to tap")));
    const HeldItem held(item);
    const QPointer<QQuickWindow> window = item->window();
    ASSERT_NE(window, nullptr) << "the item to tap (" << held.name().toStdString() << ") is in no window";
    const auto centre = [&held] { return held->mapToScene(QPointF(held->width() / 2, held->height() / 2)); };
    QPointF at = centre();
    for (int frame = 0; frame < 100; ++frame) {
        QSignalSpy frames(window.data(), &QQuickWindow::afterAnimating);
        const bool framed = frames.wait(50);
        ASSERT_TRUE(held.stillThere());
        ASSERT_NE(window, nullptr) << "the window of " << held.name().toStdString() << " went away during the step";
        const QPointF now = centre();
        const bool still = !framed || now == at;
        at = now;
        if (still)
            break;
    }
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}

/// Scrolls the list view `list` to its last row. A list knows the height of the rows it has built
/// and estimates the rest, so one jump to the estimated end can stop short of it: the jump is
/// repeated until the list reports that it is at its end. A list deleted meanwhile fails the step
/// with its name.
inline void scrollListToEnd(QQuickItem *list, int timeoutMs = 10000)
{
    ASSERT_TRUE(found(list, QStringLiteral("to scroll")));
    const HeldItem held(list);
    const bool atEnd = QTest::qWaitFor(
        [&] {
            if (!held)
                return true;
            held->setProperty("contentY", held->property("originY").toReal() + held->property("contentHeight").toReal()
                                              - held->height());
            QTest::qWait(50);
            return !held || held->property("atYEnd").toBool();
        },
        timeoutMs);
    ASSERT_TRUE(held.stillThere());
    ASSERT_TRUE(atEnd) << "the list " << held.name().toStdString() << " did not reach its end";
}

/// Pulls the list `list` down by 300 points from near its top, as a finger does, and lets go: a
/// pull-to-refresh list starts its refresh. A list deleted before the pull fails the step.
inline void pullDown(QQuickItem *list)
{
    ASSERT_TRUE(found(list, QStringLiteral("to pull")));
    QQuickWindow *window = list->window();
    ASSERT_NE(window, nullptr) << "the list " << itemNameOf(list).toStdString() << " is in no window";
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
    constexpr int kSteps = 20;
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(window, from + QPoint(0, 300 * step / kSteps), 16);
    QTest::qWait(50);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, 300));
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
