/*
 * Tracks pages with a running drive and ends those drives before another page is pushed. Pages are
 * held weakly, and entries of destroyed ones are dropped along the way. The push waits until every
 * asked page has called back.
 */
#include "utils/running_drives.h"

#include "pagekit/navigator.h"

#include <QList>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

namespace app {

namespace {

Q_LOGGING_CATEGORY(RunningDrivesLog, "app.remotecontrol.drives")

struct Entry
{
    QPointer<QObject> page;
    // Must call the function it is given exactly once, at once or later; the push waits for it.
    RunningDrives::End end;
};

QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

bool &ending()
{
    static bool flag = false;
    return flag;
}

void dropGone()
{
    entries().removeIf([](const Entry &entry) { return entry.page.isNull(); });
}

} // namespace

void RunningDrives::add(QObject *page, End end)
{
    if (!page)
        return;
    // Adding a page again replaces its end function.
    remove(page);
    entries().append({QPointer<QObject>(page), std::move(end)});
}

void RunningDrives::remove(QObject *page)
{
    entries().removeIf([page](const Entry &entry) { return entry.page == page || entry.page.isNull(); });
}

int RunningDrives::count()
{
    dropGone();
    return int(entries().size());
}

bool RunningDrives::isEndingForAnotherPage()
{
    return ending();
}

void RunningDrives::endThenPush(const QString &routeName, QObject *context, std::function<void()> push)
{
    if (pagekit::Navigator::instance().currentRoute() == routeName) {
        push();
        return;
    }
    endThenPushOver(context, std::move(push));
}

void RunningDrives::endThenPushOver(QObject *context, std::function<void()> push)
{
    dropGone();
    // A copy, because the loop below and the end functions may change the list.
    const QList<Entry> open = entries();
    if (open.isEmpty()) {
        push();
        return;
    }
    qCInfo(RunningDrivesLog).noquote() << "ending" << open.size() << "drive(s) before another page";
    // One share per page still ending, plus one until every page has been asked.
    auto pending = std::make_shared<int>(int(open.size()) + 1);
    const QPointer<QObject> guard(context);
    // Two pages start the count at 3; if both end at once it stands at 1, and the last call below
    // pushes, after the flag is cleared. If the context is gone by then, the push is dropped.
    auto oneEnded = [pending, guard, push = std::move(push)] {
        if (--*pending == 0 && guard)
            push();
    };
    ending() = true;
    for (const Entry &entry : open) {
        // Taken off the list first, so a nested call does not ask the same page twice.
        remove(entry.page);
        if (entry.page && entry.end)
            entry.end(oneEnded);
        else
            oneEnded();
    }
    ending() = false;
    oneEnded();
}

} // namespace app
