#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace app {

/// The control pages that are open, cellular or Bluetooth, so that a page opened over them from
/// outside the drive (an incoming link, a tapped notification) never leaves a vehicle driven out
/// of sight: the app drives one vehicle at a time. Before such a page is pushed, every open
/// control page ends its drive the way it does when the app goes to the background.
class RunningDrives
{
public:
    /// Ends the page's drive as losing the foreground does, and calls `ended` once its link is
    /// down (at once when there is nothing to wait for).
    using End = std::function<void(std::function<void()> ended)>;

    /// `page` drives from now until remove(`page`) or until it is destroyed.
    static void add(QObject *page, End end);
    static void remove(QObject *page);
    /// Open control pages.
    [[nodiscard]] static int count();

    /// Before pushing the page of route `routeName` over whatever is shown: when the current page
    /// already has that name, `push` runs at once (the navigator pushes nothing then, and the
    /// drive on screen goes on); otherwise every open control page ends its drive first and
    /// `push` runs once all of them have ended, while `context` lives.
    static void endThenPush(const QString &routeName, QObject *context, std::function<void()> push);
    /// The same for a push that opens its page over whatever is shown, one of its own kind
    /// included (Navigator::toOver): every open control page ends its drive first, and `push`
    /// runs once all of them have ended (at once when none is open), while `context` lives.
    static void endThenPushOver(QObject *context, std::function<void()> push);

    /// True while open control pages are being ended for another page: a control page closed
    /// meanwhile was closed to make way for that page, not by its user.
    [[nodiscard]] static bool isEndingForAnotherPage();
};

} // namespace app
