#pragma once

#include "data/models/board_models.h"
#include "data/models/order_status.h"
#include "pagekit/controller.h"
#include "utils/event_bus.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

class SocketIoService;

/// Controller of the statistics tab: today's period counters and on-time rates of the station
/// (the store-data panel), the live counters it asks for (kept by SocketIoService, which the
/// server also updates over socket.io), and the pages the tab opens.
class StatisticsController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The period the tab shows: 0, today; nothing changes it.
    Q_PROPERTY(int periodIndex READ periodIndex NOTIFY periodIndexChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY finishedCountChanged)
    Q_PROPERTY(int deliveredCount READ deliveredCount NOTIFY deliveredCountChanged)
    Q_PROPERTY(int overtimeCount READ overtimeCount NOTIFY overtimeCountChanged)
    Q_PROPERTY(int unfinishCount READ unfinishCount NOTIFY unfinishCountChanged)
    Q_PROPERTY(int canceledCount READ canceledCount NOTIFY canceledCountChanged)
    /// One OnTimeRate per order origin, as "onTimeRates" of the period reply lists them.
    Q_PROPERTY(QVariantList onTimeRates READ onTimeRatesQml NOTIFY onTimeRatesChanged)
    /// The per-origin cells: [{name, rate}], rate with "%" ("-" when the entry has none). Built
    /// once per reply: a view reads them as often as it likes without building them again.
    Q_PROPERTY(QVariantList onTimeRateCells READ onTimeRateCells NOTIFY onTimeRatesChanged)
    /// The on-time rate of finishedCount against overtimeCount, e.g. "94.7%".
    Q_PROPERTY(QString onTimeRateText READ onTimeRateText NOTIFY onTimeRateChanged)
    /// The rate is below the target (shown in red).
    Q_PROPERTY(bool onTimeRateLow READ onTimeRateLow NOTIFY onTimeRateChanged)
    /// The shop of the logged-in user as it was when the tab was made (" " when it has none).
    Q_PROPERTY(QString shopName READ shopName CONSTANT)
    /// The user is not restricted (read when the tab was made).
    Q_PROPERTY(bool notLimited READ notLimited CONSTANT)
    /// The service holding the live counters (null when none is running).
    Q_PROPERTY(QObject *socketIoService READ socketIoServiceObject CONSTANT)
    /// The live sections the user sees: [{title, icon, tiles: [{label, status, tileColor, countColor}]}].
    Q_PROPERTY(QVariantList liveSections READ liveSections CONSTANT)
public:
    static inline const QString kPeriodHistoryPath = QStringLiteral("/shop/order/history");
    static inline const QString kRealTimeCountPath = QStringLiteral("/shop/order/count");

    explicit StatisticsController(QObject *parent = nullptr);

    [[nodiscard]] int periodIndex() const { return m_periodIndex; }
    [[nodiscard]] int finishedCount() const { return m_finishedCount; }
    [[nodiscard]] int deliveredCount() const { return m_deliveredCount; }
    [[nodiscard]] int overtimeCount() const { return m_overtimeCount; }
    [[nodiscard]] int unfinishCount() const { return m_unfinishCount; }
    [[nodiscard]] int canceledCount() const { return m_canceledCount; }
    [[nodiscard]] QList<OnTimeRate> onTimeRates() const { return m_onTimeRates; }
    [[nodiscard]] QVariantList onTimeRatesQml() const;
    [[nodiscard]] QVariantList onTimeRateCells() const { return m_onTimeRateCells; }
    [[nodiscard]] QString onTimeRateText() const;
    [[nodiscard]] bool onTimeRateLow() const;
    [[nodiscard]] QString shopName() const { return m_shopName; }
    [[nodiscard]] bool notLimited() const { return m_notLimited; }
    [[nodiscard]] SocketIoService *socketIoService() const;
    [[nodiscard]] QVariantList liveSections() const { return m_liveSections; }

    /// Loads the counters of period `periodIndex` + 1 under the loading overlay. A reply with
    /// status 0 that holds every counter replaces them and the on-time rates; any other outcome
    /// keeps them as they were.
    void loadOrdersWithPeriod(int periodIndex);
    /// Loads the live counters under the loading overlay; a reply with status 0 replaces the
    /// whole set held by SocketIoService.
    void loadRealTime();
    /// Pull-to-refresh: starts both loads and returns at once.
    Q_INVOKABLE void onRefresh();

    /// Opens the live board on `status`, titled with the name of its group.
    Q_INVOKABLE void goRealTimeOrdersView(app::OrderStatus status);
    /// Opens the order history list of period `periodIndex` + 1 with a history status
    /// (0 delivered, 1 overtime, 4 cancelled).
    Q_INVOKABLE void gotoDetailList(int periodIndex, int status);
    Q_INVOKABLE void goSettingPage();
    Q_INVOKABLE void goOfflineQrcode();
    Q_INVOKABLE void goRankingData();

    /// A tile's counter in `counts` (a RealTimeCountModel): null when the update lacked it.
    Q_INVOKABLE static QVariant liveCount(const QVariant &counts, app::OrderStatus status);
    /// The text of a tile's count (null: "-").
    Q_INVOKABLE static QString countText(const QVariant &count);
    Q_INVOKABLE static int countFontSize(const QVariant &count);

Q_SIGNALS:
    void periodIndexChanged();
    void finishedCountChanged();
    void deliveredCountChanged();
    void overtimeCountChanged();
    void unfinishCountChanged();
    void canceledCountChanged();
    void onTimeRatesChanged();
    void onTimeRateChanged();

protected:
    /// Loads today's figures and the live counters, and from then on reloads today's figures on
    /// every push notification that arrives (PushNotificationEvent) until onClose.
    void onInit() override;
    void onClose() override;

private:
    [[nodiscard]] QObject *socketIoServiceObject() const;
    void applyPeriodReply(const QJsonObject &reply);
    /// Replaces the on-time rates and their cells.
    void setOnTimeRates(QList<OnTimeRate> rates);

    int m_periodIndex = 0;
    int m_finishedCount = 0;
    int m_deliveredCount = 0;
    int m_overtimeCount = 0;
    int m_unfinishCount = 0;
    int m_canceledCount = 0;
    QList<OnTimeRate> m_onTimeRates;
    QVariantList m_onTimeRateCells;
    QString m_shopName;
    bool m_notLimited = true;
    QPointer<SocketIoService> m_socketIoService;
    QVariantList m_liveSections;
    EventBus::Token m_pushNotifications = 0;
};

} // namespace app
