#pragma once

#include "data/models/notify_user.h"
#include "data/models/trip_plan_models.h"
#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QJsonObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the trip-plan editor: the vehicle's next trip as an ordered list of stops with
/// counts and receivers, the return to the shop with its receivers, the timed return, and the
/// recent lines to start from. It works on copies: nothing it was given changes; the server
/// learns of the edits only through "发车".
class VehicleTaskEditController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// One map per stop: {name, hasStation, cnt, finished, receivers: [{name, figure}]} (see
    /// receiverLines).
    Q_PROPERTY(QVariantList stops READ stopRows NOTIFY stopsChanged)
    Q_PROPERTY(bool isBackShop READ isBackShop WRITE setBackShop NOTIFY backShopChanged)
    Q_PROPERTY(QString autoRtnText READ autoRtnText NOTIFY autoRtnTextChanged)
    Q_PROPERTY(QString shopName READ shopName NOTIFY shopChanged)
    Q_PROPERTY(QVariantList shopReceivers READ shopReceivers NOTIFY shopChanged)
    /// One map per recent line: {stations: [{name, receivers: [{name, figure}]}]}.
    Q_PROPERTY(QVariantList recentLines READ recentLineRows NOTIFY recentLinesChanged)
public:
    static inline const QString kRecentLinesPath = QStringLiteral("/veh_manager/get_recent_lines");
    static inline const QString kPreSavePath = QStringLiteral("/veh_manager/preSaveTravelPlan");
    static inline const QString kSavePath = QStringLiteral("/veh_manager/save_travel_plan");

    explicit VehicleTaskEditController(QObject *parent = nullptr);

    [[nodiscard]] const QList<TravelStation> &travelStations() const { return m_stops; }
    [[nodiscard]] const CurrentPlan &currentPlan() const { return m_plan; }
    [[nodiscard]] const TravelStation &shopStation() const { return m_shopStation; }
    [[nodiscard]] bool isBackShop() const { return m_isBackShop; }
    void setBackShop(bool on);
    [[nodiscard]] QString autoRtnText() const { return m_autoRtnText; }
    [[nodiscard]] QString shopName() const { return m_shopStation.name.value_or(QString()); }
    [[nodiscard]] QVariantList shopReceivers() const { return receiverLines(m_shopStation.smsUsers, true); }
    [[nodiscard]] const QList<RecentLine> &recentLineList() const { return m_recentLines; }
    [[nodiscard]] QVariantList stopRows() const;
    [[nodiscard]] QVariantList recentLineRows() const;
    [[nodiscard]] bool isSending() const { return m_sending; }

    /// Takes the arguments over (what onReady does): copies of the plan and stations.
    void takeOver(const QVariantMap &arguments);
    /// GET the recent lines; a reply with status 0 and "recentLines" replaces them.
    Q_INVOKABLE void loadRecentLines();
    /// Takes recent line `index` over as the stop list (the timed return is cleared).
    Q_INVOKABLE void selectHistoryAt(int index);
    void selectHistory(const RecentLine &line);
    /// Appends an empty stop; 100 ms later opens the stop picker for it.
    Q_INVOKABLE void addStation2CurrentTravelStations();
    /// The stop picker for the stop at `index` (unfinished stops only, from the card).
    Q_INVOKABLE void selectStation(int index);
    /// Applies a chosen station to the stop at `index` (what the picker's result does).
    void applyStation(int index, const TravelStation &chosen);
    /// The receiver picker for the stop at `index`; a stop without a station asks for one first.
    Q_INVOKABLE void selectNotifyUserAt(int index);
    /// The receiver picker for the shop station.
    Q_INVOKABLE void selectShopNotifyUser();
    /// Removes the stop at `index`; a finished stop stays ("已经完成的站点不允许变更").
    Q_INVOKABLE void deleteStation(int index);
    /// A drag from `oldIndex` to `newIndex` (counted before the stop is taken out).
    Q_INVOKABLE void moveStation(int oldIndex, int newIndex);
    /// The count typed for the stop at `index`; only digits change it.
    Q_INVOKABLE void onNumTextChange(const QString &text, int index);
    /// The return-time picker (a new plan, or a saved one with a timed return).
    Q_INVOKABLE void showTimePickerDialog();
    void setAutoRtnText(const QString &text);
    /// "发车": validates, then the pre-save check for a new plan, then the save.
    Q_INVOKABLE void startTravelPlan();
    /// Asks to confirm the way is clear, then saves; the page closes on status 0.
    void savePlan(const QJsonObject &body);
    Q_INVOKABLE void back();

    /// The body of both requests: {"vehicleId", "travelStations": [...stops, shop when ticked
    /// and it has an id], "id": plan id or null, "autoStart": true, "autoRtnHourMinute"}.
    [[nodiscard]] static QJsonObject buildBody(qint64 vehicleId, const QList<TravelStation> &stops, bool isBackShop,
                                               const TravelStation &shop, const OptInt &planId,
                                               const QString &autoRtnText);
    [[nodiscard]] QJsonObject body() const;
    /// The stop list after a drag, or none when a finished stop was dragged.
    [[nodiscard]] static std::optional<QList<TravelStation>> reordered(const QList<TravelStation> &stops, int oldIndex,
                                                                       int newIndex);
    /// One line per receiver, as its name and its figure: the phone and, with the type, " - " and
    /// the type text. The line reads "name phone - type" (or "name phone"); the view lets the
    /// name give way, so the phone and the type stay whole.
    [[nodiscard]] static QVariantList receiverLines(const QList<NotifyUser> &users, bool withType);

Q_SIGNALS:
    void stopsChanged();
    void backShopChanged();
    void autoRtnTextChanged();
    void shopChanged();
    void recentLinesChanged();
    /// The view scrolls the column back to its top (a recent line was tapped).
    void scrollToTop();

protected:
    void onInit() override;
    void onReady() override;

private:
    void setStops(QList<TravelStation> stops);
    void sendPreSave(const QJsonObject &body);

    QVariantMap m_arguments;
    CurrentPlan m_plan;
    QList<TravelStation> m_stops;
    QList<TravelStation> m_allStations;
    TravelStation m_shopStation;
    VehicleModel m_vehicle;
    TravelStation m_quick;
    bool m_isBackShop = true;
    QString m_autoRtnText;
    QList<RecentLine> m_recentLines;
    bool m_sending = false;
};

} // namespace app
