/*
 * Loads the history page by page into the card model. A pull-down restarts at page 0, while a load
 * at the end of the list asks for m_pageNo, which advances only after a full page has arrived. The
 * generation counter ties each answer to the pull-down it belongs to.
 */
#include "modules/notify_history/controllers/notify_history_controller.h"

#include "pagekit/navigator.h"
#include "utils/http_util.h"

#include <QJsonObject>

namespace app {

NotifyHistoryController::NotifyHistoryController(QObject *parent)
    : Controller(parent)
    , m_cards(new NotifyRecordListModel(this))
{
}

void NotifyHistoryController::getData(bool isPullRefresh)
{
    if (isPullRefresh) {
        m_pageNo = 0;
        m_noMore = false;
        ++m_generation;
        m_loadingMore = false;
    } else if (m_loadingMore) {
        // One further page at a time: a second request would ask for the same m_pageNo and append
        // its records twice.
        return;
    }
    if (m_noMore) {
        // Nothing is asked for: a load that ends at once, with nothing more.
        m_loads->end(m_loads->start(isPullRefresh), true, true);
        return;
    }
    if (!isPullRefresh)
        m_loadingMore = true;
    const quint64 generation = m_generation;
    const int pageNo = m_pageNo;
    const int load = m_loads->start(isPullRefresh);
    HttpUtil::create()->get(
        kRecordsPath, {{QStringLiteral("pageNo"), pageNo}, {QStringLiteral("pageSize"), kPageSize}}, this,
        [this, isPullRefresh, generation, pageNo, load](const HttpUtil::Reply &reply) {
            // A late answer must not touch m_loadingMore either: the pull-down has cleared it, and
            // a newer load may have set it again.
            if (generation != m_generation)
                return;
            if (!isPullRefresh)
                m_loadingMore = false;
            if (!HttpUtil::succeeded(reply)) {
                m_loads->end(load, false, m_noMore);
                return;
            }
            QList<NotifyRecord> page;
            for (const QJsonValue &entry : reply->value(QStringLiteral("records")).toArray())
                page.append(NotifyRecord::fromJson(entry.toObject()));
            // After a failed pull-down m_pageNo is still 0, so the next load fetches page 0 and
            // must replace the old cards, not extend them.
            if (!isPullRefresh && pageNo != 0)
                m_cards->append(page);
            else
                m_cards->reset(page);
            // With 20 records on page 0, m_pageNo becomes 1; 7 records on page 1 then end the
            // list. If the last page holds exactly 20, one more request returns an empty page and
            // ends it.
            if (page.size() < kPageSize) {
                m_noMore = true;
            } else {
                m_pageNo = pageNo + 1;
                m_noMore = false;
            }
            Q_EMIT recordsChanged();
            m_loads->end(load, true, m_noMore);
        },
        true);
}

void NotifyHistoryController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
