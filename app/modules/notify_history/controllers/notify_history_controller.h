#pragma once

#include "data/models/notification_models.h"
#include "modules/notify_history/controllers/notify_record_list_model.h"
#include "pagekit/controller.h"
#include "widgets/list_loads.h"

#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the notification history "通知记录": the notifications of the last 7 days,
/// 20 a page from page 0, until a page holds fewer than 20.
class NotifyHistoryController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The cards of the shown records.
    Q_PROPERTY(app::NotifyRecordListModel *cards READ cards CONSTANT)
    Q_PROPERTY(int pageNo READ pageNo NOTIFY recordsChanged)
    /// Set once a page held fewer than 20 records: the end of the list loads nothing more.
    Q_PROPERTY(bool noMore READ noMore NOTIFY recordsChanged)
    /// Every load of the list, followed by its pull-to-refresh list.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kRecordsPath = QStringLiteral("/veh_manager_sms/get_records");
    static constexpr int kPageSize = 20;

    explicit NotifyHistoryController(QObject *parent = nullptr);

    [[nodiscard]] const QList<NotifyRecord> &records() const { return m_cards->records(); }
    [[nodiscard]] NotifyRecordListModel *cards() const { return m_cards; }
    [[nodiscard]] int pageNo() const { return m_pageNo; }
    [[nodiscard]] bool noMore() const { return m_noMore; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    /// Loads a page: from page 0 again when `isPullRefresh`, else the next one (nothing once the
    /// end was reached). A pull-down drops the answer of a load still under way.
    Q_INVOKABLE void getData(bool isPullRefresh = true);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void recordsChanged();

protected:
    void onReady() override { getData(); }

private:
    NotifyRecordListModel *m_cards;
    int m_pageNo = 0;
    bool m_noMore = false;
    // Counts pull-downs: an answer of an earlier count belongs to a list that is gone.
    quint64 m_generation = 0;
    bool m_loadingMore = false;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
