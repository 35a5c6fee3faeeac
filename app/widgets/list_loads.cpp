/*
 * Numbers the loads of all lists from one counter and announces their ends; ending load 5 silently
 * drops unfinished loads 3 and 4 of the same list.
 */
#include "list_loads.h"

#include <algorithm>

namespace app {

ListLoads::ListLoads(QObject *parent)
    : QObject(parent)
{
}

ListLoads::~ListLoads() = default;

int ListLoads::start(bool reload, int list)
{
    const int load = ++m_last;
    m_running.append({load, list, reload});
    m_latest.insert(list, load);
    return load;
}

void ListLoads::end(int load, bool ok, bool noMore)
{
    const auto it = std::find_if(m_running.cbegin(), m_running.cend(),
                                 [load](const Running &running) { return running.load == load; });
    if (it == m_running.cend())
        return;
    // Copied because the removal below invalidates the iterator; removing before emitting lets
    // listeners see running() already lowered.
    const Running ended = *it;
    m_running.removeIf(
        [&ended](const Running &running) { return running.list == ended.list && running.load <= ended.load; });
    Q_EMIT this->ended(ended.load, ended.list, ended.reload, ok, noMore);
}

} // namespace app
