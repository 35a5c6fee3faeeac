#pragma once

#include "data/models/board_models.h"
#include "pagekit/controller.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace app {

/// Controller of the ranking page: the station's store data of a period (today, this month, last
/// month or a picked range of days) and, for the preset periods, the rankings of the boards.
///
/// Each period change, board change and range pick starts requests that supersede the ones in
/// flight: a history or ranking reply that arrives after a newer request of its kind was sent is
/// dropped, so the figures under a chip always belong to that chip.
class RankingDataController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QStringList periodTitles READ periodTitles CONSTANT)
    Q_PROPERTY(QStringList boardTitles READ boardTitles CONSTANT)
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY periodIndexChanged)
    Q_PROPERTY(int boardIndex READ boardIndex NOTIFY boardIndexChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY countsChanged)
    Q_PROPERTY(int deliveredCount READ deliveredCount NOTIFY countsChanged)
    Q_PROPERTY(int overtimeCount READ overtimeCount NOTIFY countsChanged)
    Q_PROPERTY(int canceledCount READ canceledCount NOTIFY countsChanged)
    Q_PROPERTY(int externalElemeCount READ externalElemeCount NOTIFY countsChanged)
    Q_PROPERTY(int selfTakenCount READ selfTakenCount NOTIFY countsChanged)
    /// The ranking rows as the list shows them: [{medal, place, name, taskCount, rate}].
    Q_PROPERTY(QVariantList rankingRows READ rankingRows NOTIFY rankingsChanged)
    /// The per-origin cells: [{name, rate}], rate with "%". Built once per reply: a view reads
    /// them as often as it likes without building them again.
    Q_PROPERTY(QVariantList onTimeRateCells READ onTimeRateCells NOTIFY onTimeRatesChanged)
    Q_PROPERTY(QString onTimeRateText READ onTimeRateText NOTIFY countsChanged)
    Q_PROPERTY(bool onTimeRateLow READ onTimeRateLow NOTIFY countsChanged)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY dateRangeChanged)
    Q_PROPERTY(QDateTime endDate READ endDate NOTIFY dateRangeChanged)
    /// "MM-dd - MM-dd" of the custom range.
    Q_PROPERTY(QString dateRangeText READ dateRangeText NOTIFY dateRangeChanged)
    /// The panel's title: the period's title followed by "门店数据(单）".
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY periodIndexChanged)
    Q_PROPERTY(bool customRange READ isCustomRange NOTIFY periodIndexChanged)
    Q_PROPERTY(QString shopName READ shopName CONSTANT)
    Q_PROPERTY(bool notLimited READ notLimited CONSTANT)
public:
    static inline const QString kHistoryPath = QStringLiteral("/shop/order/history");
    static inline const QString kRankingPath = QStringLiteral("/shop/ranking");
    /// The period index of the custom range; the ones below it are the preset periods.
    static constexpr int kCustomPeriod = 3;
    /// The board index of the vehicle board.
    static constexpr int kVehicleBoard = 3;

    explicit RankingDataController(QObject *parent = nullptr);

    [[nodiscard]] QStringList periodTitles() const { return m_periodTitles; }
    [[nodiscard]] QStringList boardTitles() const { return m_boardTitles; }
    [[nodiscard]] int periodIndex() const { return m_periodIndex; }
    [[nodiscard]] int boardIndex() const { return m_boardIndex; }
    [[nodiscard]] int finishedCount() const { return m_finishedCount; }
    [[nodiscard]] int deliveredCount() const { return m_deliveredCount; }
    [[nodiscard]] int overtimeCount() const { return m_overtimeCount; }
    [[nodiscard]] int canceledCount() const { return m_canceledCount; }
    [[nodiscard]] int externalElemeCount() const { return m_externalElemeCount; }
    [[nodiscard]] int selfTakenCount() const { return m_selfTakenCount; }
    [[nodiscard]] QList<RankingModel> rankings() const { return m_rankings; }
    [[nodiscard]] QVariantList rankingRows() const;
    [[nodiscard]] QList<OnTimeRate> onTimeRates() const { return m_onTimeRates; }
    [[nodiscard]] QVariantList onTimeRateCells() const { return m_onTimeRateCells; }
    [[nodiscard]] QString onTimeRateText() const;
    [[nodiscard]] bool onTimeRateLow() const;
    [[nodiscard]] QDateTime startDate() const { return m_startDate; }
    [[nodiscard]] QDateTime endDate() const { return m_endDate; }
    [[nodiscard]] QString dateRangeText() const;
    [[nodiscard]] QString panelTitle() const;
    [[nodiscard]] bool isCustomRange() const { return m_periodIndex >= kCustomPeriod; }
    [[nodiscard]] QString shopName() const { return m_shopName; }
    [[nodiscard]] bool notLimited() const { return m_notLimited; }

    using Done = std::function<void()>;

    /// Resets the finished, delivered, overtime and cancelled counters, then loads the store data
    /// of preset period `periodIndex` + 1. `done` runs when the request has ended (also when its
    /// reply was dropped).
    void loadOrdersWithPeriod(int periodIndex, bool useLoading = false, Done done = {});
    /// Loads the store data of the days `startDay` to `endDay` ("yyyy-MM-dd") under the overlay,
    /// without resetting the counters first.
    void loadOrdersWith(const QString &startDay, const QString &endDay, Done done = {});
    /// Loads the ranking of board `boardIndex` + 1 for preset period `periodIndex` + 1.
    void fetchRankingWithPeriod(int periodIndex, int boardIndex, Done done = {});

    /// A period chip: shows the overlay, selects the period, empties the rates and the rankings,
    /// loads the period (and for a preset period the current board) and closes the overlay once
    /// every request it started has ended. Runs also for the current chip.
    Q_INVOKABLE void onPeriodChanged(int index);
    /// A board tab: selects the board and loads its ranking.
    Q_INVOKABLE void onTapRankTitle(int index);
    /// Empties the rankings and, for a preset period, loads board `index` under the overlay.
    Q_INVOKABLE void onPageChanged(int index);
    [[nodiscard]] Q_INVOKABLE int getIndexWithTitle(const QString &title) const;
    /// Opens the range picker preset to the current range (the last 90 days can be picked).
    Q_INVOKABLE void selectDataPeriod();
    /// What confirming the picker does: takes the range (a missing end is the start) and loads it.
    void applyPickedRange(const QDateTime &start, const std::optional<QDateTime> &end);
    /// Opens the order history list of period `periodIndex` + 1 with a history status, always
    /// with the range's first and last day.
    Q_INVOKABLE void gotoDetailList(int periodIndex, int status);
    Q_INVOKABLE void back();

    /// The arguments gotoDetailList passes.
    [[nodiscard]] QVariantMap detailListArguments(int periodIndex, int status) const;

Q_SIGNALS:
    void periodIndexChanged();
    void boardIndexChanged();
    void countsChanged();
    void rankingsChanged();
    void onTimeRatesChanged();
    void dateRangeChanged();

protected:
    void onInit() override;

private:
    bool applyHistoryReply(const QJsonObject &reply);
    void resetFourCounters();
    void setRankings(QList<RankingModel> rankings);
    /// Replaces the on-time rates and their cells.
    void setOnTimeRates(QList<OnTimeRate> rates);
    /// Shows the overlay now and returns a function to call once per request: the last of
    /// `requests` calls closes it.
    static std::function<void()> overlayUntil(int requests);

    QStringList m_periodTitles;
    QStringList m_boardTitles;
    int m_periodIndex = 0;
    int m_boardIndex = 0;
    int m_finishedCount = 0;
    int m_deliveredCount = 0;
    int m_overtimeCount = 0;
    int m_canceledCount = 0;
    int m_externalElemeCount = 0;
    int m_selfTakenCount = 0;
    QList<RankingModel> m_rankings;
    QList<OnTimeRate> m_onTimeRates;
    QVariantList m_onTimeRateCells;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QString m_shopName;
    bool m_notLimited = true;
    /// The newest history and ranking requests; older replies are dropped.
    quint64 m_historyGeneration = 0;
    quint64 m_rankingGeneration = 0;
};

} // namespace app
