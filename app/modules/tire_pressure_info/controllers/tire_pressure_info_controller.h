#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace app {

/// The colours of one tyre by its pressure band.
struct TyreBand
{
    /// Tint of the tyre picture.
    QColor tint;
    /// Colour of the value text under the label.
    QColor textColor;
    friend bool operator==(const TyreBand &, const TyreBand &) = default;
};

/// The tyre-pressure page of one vehicle: its four tyres, refreshed every 3 s while the page is
/// open, each coloured by a fixed pressure band, with the standard pressure and normal range the
/// server gives.
class TirePressureInfoController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The vehicle's name, " -" and the logged-in user's shop name.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// The standard pressure in kPa (290 while the server gave none).
    Q_PROPERTY(int standardValue READ standardValue NOTIFY pressuresChanged)
    /// The normal range, e.g. "200kPa-350kPa".
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY pressuresChanged)
    /// The four tyres in the order left front, left rear, right front, right rear; each a map
    /// {label, value (the number or "暂无"), tint, textColor}.
    Q_PROPERTY(QVariantList tyres READ tyres NOTIFY pressuresChanged)
public:
    static constexpr auto kPollInterval = std::chrono::seconds(3);
    static constexpr int kDefaultStandard = 290;
    static constexpr int kDefaultNormalMin = 200;
    static constexpr int kDefaultNormalMax = 350;
    static constexpr QRgb kNoValueColor = 0xFFD4DCDB;
    static constexpr QRgb kLowColor = 0xFFF34111;
    static constexpr QRgb kWarnColor = 0xFFF9B125;
    static constexpr QRgb kGoodColor = 0xFF47E6A5;
    static constexpr QRgb kGoodTextColor = 0xFF333333;
    static inline const QString kPressurePath = QStringLiteral("/veh_manager/get_tire_pressure_info");
    static inline const QString kNoValueText = QStringLiteral("暂无");

    /// The colours of a tyre of pressure `value` (an absent value counts as 0): 0 grey, below
    /// 100 red (negative values too), 100 to 199 amber, 200 and above green with dark text.
    [[nodiscard]] static TyreBand bandOf(std::optional<qint64> value);

    TirePressureInfoController();

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] VehicleModel vehicle() const { return m_vehicle; }
    [[nodiscard]] TirePressure pressures() const { return m_pressures; }
    [[nodiscard]] int standardValue() const;
    [[nodiscard]] QString rangeText() const;
    [[nodiscard]] QVariantList tyres() const;
    /// Whether the 3 s poll runs.
    [[nodiscard]] bool isPolling() const { return m_poll.isActive(); }

    /// Asks for the vehicle's pressures; `useLoading` shows the loading overlay meanwhile. A reply
    /// with status 0 replaces the pressures unless a later request's reply did already.
    void fetchData(bool useLoading);
    /// Leaves the page.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void titleChanged();
    void pressuresChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    void applyReply(quint64 sequence, const QJsonObject &reply);

    VehicleModel m_vehicle;
    TirePressure m_pressures;
    QString m_title;
    QTimer m_poll;
    bool m_stopped = false;
    quint64 m_sent = 0;
    quint64 m_applied = 0;
};

} // namespace app
