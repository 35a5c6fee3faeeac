#pragma once

#include "data/models/trip_history_models.h"
#include "modules/travel_record/controllers/trip_record_list_model.h"
#include "pagekit/controller.h"
#include "widgets/list_loads.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the trip records page: the trips of the manager's vehicles in a range of days,
/// twenty a page, filtered by vehicle and status, with the range's totals.
class TravelRecordController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString startDate READ startDate NOTIFY filterChanged)
    Q_PROPERTY(QString endDate READ endDate NOTIFY filterChanged)
    Q_PROPERTY(bool filterEmpty READ isFilterEmpty NOTIFY filterChanged)
    /// The second line of the filter summary: the vehicle's name, " | " and the status text.
    Q_PROPERTY(QString filterSummary READ filterSummary NOTIFY filterChanged)
    /// "行程 n次   x.x公里".
    Q_PROPERTY(QString totalsText READ totalsText NOTIFY recordsChanged)
    /// The cards of the shown records.
    Q_PROPERTY(app::TripRecordListModel *cards READ cards CONSTANT)
    /// Every load of the list (page 0 or the next page), followed by its pull-to-refresh list:
    /// a load ends failed when it failed, with nothing more when its page was short.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kRecordsPath = QStringLiteral("/veh_manager/get_history_records");
    static constexpr int kPageSize = 20;

    explicit TravelRecordController(QObject *parent = nullptr);

    [[nodiscard]] int pageNumber() const { return m_pageNumber; }
    [[nodiscard]] const QList<Record> &records() const { return m_cards->records(); }
    [[nodiscard]] TravelHistoryRs lastPage() const { return m_lastPage; }
    [[nodiscard]] Vehicle selectedVehicle() const { return m_selectedVehicle; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] QString startDate() const { return m_startDate; }
    [[nodiscard]] QString endDate() const { return m_endDate; }
    [[nodiscard]] bool isFilterEmpty() const { return !m_selectedVehicle.id && m_status == -1; }
    [[nodiscard]] QString filterSummary() const;
    [[nodiscard]] QString totalsText() const;
    [[nodiscard]] TripRecordListModel *cards() const { return m_cards; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    /// The query of the current page (the vehicle key bare while no vehicle is chosen).
    [[nodiscard]] QVariantMap query() const;

    /// Loads page 0 (`isPullRefresh`) or the next page; only the reply of the latest load of a
    /// generation is applied, so a pull-down never gets an older page appended.
    Q_INVOKABLE void getData(bool isPullRefresh = true, bool useLoading = false);
    Q_INVOKABLE void loadMore() { getData(false); }
    Q_INVOKABLE void datePick();
    /// Takes a picked range (days) and reloads; the vehicle and status stay.
    void applyRange(const QDate &start, const QDate &end);
    Q_INVOKABLE void goFilter();
    /// What the filter page returned: {"startT", "endT", "selectedVehicle", "sStatus"}.
    void applyFilter(const QVariantMap &result);
    Q_INVOKABLE void resetFilter();
    Q_INVOKABLE void goDetail(int index);
    Q_INVOKABLE void goStatistics();
    Q_INVOKABLE void back();

    /// The status text of the filter summary ("全部" for -1 and unknown codes).
    [[nodiscard]] static QString summaryStatusText(int status);
    /// The shortest decimal text that reads back as `value`, with at least one decimal.
    [[nodiscard]] static QString shortestDecimal(double value);

Q_SIGNALS:
    void filterChanged();
    void recordsChanged();

protected:
    void onInit() override;

private:
    int m_pageNumber = 0;
    TravelHistoryRs m_lastPage;
    TripRecordListModel *m_cards;
    Vehicle m_selectedVehicle;
    int m_status = -1;
    QString m_startDate;
    QString m_endDate;
    quint64 m_generation = 0;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
