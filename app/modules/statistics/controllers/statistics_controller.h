#pragma once

#include "data/models/board_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>

namespace app {

/// Controller of the statistics tab. The tab's view is still a placeholder; this holds the
/// period counters and on-time rates of today that the tab shows, and loads them.
class StatisticsController : public pagekit::Controller
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY finishedCountChanged)
    Q_PROPERTY(int deliveredCount READ deliveredCount NOTIFY deliveredCountChanged)
    Q_PROPERTY(int overtimeCount READ overtimeCount NOTIFY overtimeCountChanged)
    Q_PROPERTY(int unfinishCount READ unfinishCount NOTIFY unfinishCountChanged)
    Q_PROPERTY(int canceledCount READ canceledCount NOTIFY canceledCountChanged)
    /// One OnTimeRate per order origin, as "onTimeRates" of the period reply lists them.
    Q_PROPERTY(QVariantList onTimeRates READ onTimeRatesQml NOTIFY onTimeRatesChanged)
public:
    using Controller::Controller;

    [[nodiscard]] QString title() const { return QStringLiteral("Statistics"); }
    [[nodiscard]] int finishedCount() const { return m_finishedCount; }
    [[nodiscard]] int deliveredCount() const { return m_deliveredCount; }
    [[nodiscard]] int overtimeCount() const { return m_overtimeCount; }
    [[nodiscard]] int unfinishCount() const { return m_unfinishCount; }
    [[nodiscard]] int canceledCount() const { return m_canceledCount; }
    [[nodiscard]] QList<OnTimeRate> onTimeRates() const { return m_onTimeRates; }
    [[nodiscard]] QVariantList onTimeRatesQml() const;

    /// Loads the counters of period `periodIndex` (0: today) under the loading overlay. A reply
    /// with status 0 replaces them; any other outcome keeps them as they were.
    void loadOrdersWithPeriod(int periodIndex);

Q_SIGNALS:
    void finishedCountChanged();
    void deliveredCountChanged();
    void overtimeCountChanged();
    void unfinishCountChanged();
    void canceledCountChanged();
    void onTimeRatesChanged();

private:
    void applyPeriodReply(const QVariantMap &reply);

    int m_finishedCount = 0;
    int m_deliveredCount = 0;
    int m_overtimeCount = 0;
    int m_unfinishCount = 0;
    int m_canceledCount = 0;
    QList<OnTimeRate> m_onTimeRates;
};

} // namespace app
