#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The loads of a page's list as its pull-to-refresh list follows them. The page controller
/// numbers each load it starts (start) and says how it ended (end); a RefreshListView given this
/// object as its `loads` ends a pull, or a load-more, when the load it started has ended, or a
/// later one of the same list (whose reply then replaces the list): with the done text when the
/// page took the reply, with the failure text when it did not. A pull that started no load ends
/// at once.
///
/// A controller with one list per tab names the list of each load (`list`, any int); a list
/// view follows the loads of its `loadKey` only.
class ListLoads : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a page controller")
public:
    explicit ListLoads(QObject *parent = nullptr);
    ~ListLoads() override;

    /// A load of `list` starts: from its first page when `reload`, else its next page. Returns
    /// the load's number; numbers only grow, from 1.
    int start(bool reload = true, int list = 0);
    /// Load `load` ended: `ok` when the page took its reply, `noMore` when no page follows it.
    /// Earlier loads of the same list that have not ended are taken as replaced by it. Ending a
    /// load again, or one never started, does nothing.
    void end(int load, bool ok, bool noMore = false);
    /// The number of the latest load started for `list`, 0 before the first.
    [[nodiscard]] int latest(int list = 0) const { return m_latest.value(list, 0); }
    /// Loads started and not ended (nor replaced) yet.
    [[nodiscard]] int running() const { return int(m_running.size()); }

Q_SIGNALS:
    /// Load `load` of `list` ended (see end).
    void ended(int load, int list, bool reload, bool ok, bool noMore);

private:
    struct Running
    {
        int load = 0;
        int list = 0;
        bool reload = true;
    };

    QList<Running> m_running;
    QMap<int, int> m_latest;
    int m_last = 0;
};

} // namespace app
