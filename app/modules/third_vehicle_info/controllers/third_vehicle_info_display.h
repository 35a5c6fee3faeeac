#pragma once

#include "data/models/trip_plan_models.h"
#include "data/models/vehicle_models.h"
#include "map_view/client/map_types.h"
#include "pagekit/route.h"
#include "widgets/map_image_util.h"
#include "widgets/dialog_util.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// The strip over the map: the alert; else where the vehicle stands; else the target it heads
/// for; else nothing (kind empty).
struct VehicleHeaderStrip
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleHeaderStrip)
    /// "alert", "standing", "target" or "" (no strip).
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int workingState MEMBER workingState)
    /// A target with an estimated arrival is written in three parts: before, the time (in red),
    /// after; time is empty otherwise.
    Q_PROPERTY(QString before MEMBER before)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString after MEMBER after)
public:
    QString kind;
    QString text;
    int workingState = 0;
    QString before;
    QString time;
    QString after;
    friend bool operator==(const VehicleHeaderStrip &, const VehicleHeaderStrip &) = default;
};

/// One of the four round action buttons of the sheet.
struct VehicleActionButton
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleActionButton)
    /// What a tap runs (ThirdVehicleInfoController::runAction): "power", "tyre", "cabinet", "control".
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString color MEMBER color)
    Q_PROPERTY(bool busy MEMBER busy)
    Q_PROPERTY(bool disabled MEMBER disabled)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool labelGrey MEMBER labelGrey)
public:
    QString key;
    QString icon;
    QString color;
    bool busy = false;
    bool disabled = false;
    QString label;
    bool labelGrey = false;
    friend bool operator==(const VehicleActionButton &, const VehicleActionButton &) = default;
};

/// The vehicle's state card: power state, battery, cargo-box lock and link latency.
struct VehicleStateCard
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleStateCard)
    Q_PROPERTY(QString stateText MEMBER stateText)
    Q_PROPERTY(QString batteryImage MEMBER batteryImage)
    Q_PROPERTY(bool charging MEMBER charging)
    Q_PROPERTY(QString batteryText MEMBER batteryText)
    Q_PROPERTY(QString lockText MEMBER lockText)
    /// Only a vehicle that reports a latency shows the link item.
    Q_PROPERTY(bool hasLatency MEMBER hasLatency)
    Q_PROPERTY(QString latency MEMBER latency)
public:
    QString stateText;
    QString batteryImage;
    bool charging = false;
    QString batteryText;
    QString lockText;
    bool hasLatency = false;
    QString latency;
    friend bool operator==(const VehicleStateCard &, const VehicleStateCard &) = default;
};

/// One stop row of the trip card.
struct VehicleTripRow
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleTripRow)
    Q_PROPERTY(QString name MEMBER name)
    /// "N件" for a count of 1 or more, empty otherwise.
    Q_PROPERTY(QString cnt MEMBER cnt)
    Q_PROPERTY(bool finished MEMBER finished)
    Q_PROPERTY(bool arrived MEMBER arrived)
    /// What joins the row to the next: "" (none), "line" or "cover" (the leg under way).
    Q_PROPERTY(QString connector MEMBER connector)
    /// Expanded and not the last row: the taller row.
    Q_PROPERTY(bool tall MEMBER tall)
public:
    QString name;
    QString cnt;
    bool finished = false;
    bool arrived = false;
    QString connector;
    bool tall = false;
    friend bool operator==(const VehicleTripRow &, const VehicleTripRow &) = default;
};

/// The trip card: its rows (the first stop only while collapsed) and the toggle's text.
struct VehicleTrip
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleTrip)
    Q_PROPERTY(bool started MEMBER started)
    Q_PROPERTY(QList<app::VehicleTripRow> rows MEMBER rows)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool expanded MEMBER expanded)
    Q_PROPERTY(int lastArrivedIndex MEMBER lastArrivedIndex)
    /// "" with fewer than two stops.
    Q_PROPERTY(QString toggleText MEMBER toggleText)
public:
    bool started = false;
    QList<VehicleTripRow> rows;
    int count = 0;
    bool expanded = false;
    int lastArrivedIndex = -1;
    QString toggleText;
    friend bool operator==(const VehicleTrip &, const VehicleTrip &) = default;
};

/// The sheet's shares of the page height.
struct VehicleSheetExtents
{
    Q_GADGET
    QML_VALUE_TYPE(vehicleSheetExtents)
    /// Where the sheet starts, also the largest share it can be dragged to.
    Q_PROPERTY(double initial MEMBER initial)
    Q_PROPERTY(double min MEMBER min)
public:
    double initial = 0;
    double min = 0;
    friend bool operator==(const VehicleSheetExtents &, const VehicleSheetExtents &) = default;
};

/// A chooser sheet of the page: its tiles and which of them are shown enabled (a grey tile still
/// takes taps).
struct VehicleChooser
{
    QList<DialogWidget> tiles;
    QList<bool> enabled;
};

/// What the vehicle page shows, worked out from the vehicle, its plan and the page's flags.
class ThirdVehicleInfoDisplay
{
public:
    ThirdVehicleInfoDisplay() = delete;

    /// The header strip: the alert; else where the vehicle stands; else its target (only when
    /// the target has an id); else nothing.
    [[nodiscard]] static VehicleHeaderStrip headerStrip(const QString &alertMsg, const TravelStation &standing,
                                                        const CurrentPlan &plan, const VehicleModel &vehicle);
    /// The four buttons for a vehicle at a start-up step: power, tyre, cabinet, control.
    [[nodiscard]] static QList<VehicleActionButton> buttons(const VehicleModel &vehicle, StartUpStatus step);
    [[nodiscard]] static VehicleStateCard stateCard(const VehicleModel &vehicle);
    [[nodiscard]] static VehicleTrip trip(const CurrentPlan &plan, bool expanded, int lastArrivedIndex);
    /// The sheet's shares of the page: content = inset + (410 or 360) + rows × 40 + (30 or 0)
    /// units; floor share g = min(380 units / H, 1); initial = max(g, min(c, 1)), min = min(g, c).
    [[nodiscard]] static VehicleSheetExtents sheetExtents(int stops, bool expanded, double bottomInset, double unit,
                                                          double screenHeight);

    /// The start-up step after a reply: operable → completed; cellular link → Initializing;
    /// on → connecting; off or switching on → starting; otherwise `previous`.
    [[nodiscard]] static StartUpStatus nextStartUpStatus(const VehicleModel &vehicle, StartUpStatus previous);
    /// One route of the navigator's stack, as the sheet auto-close reads it.
    struct StackedRoute
    {
        quint64 id = 0;
        pagekit::Route::Kind kind = pagekit::Route::Kind::Page;
        QString name;
    };
    /// Whether a load closes the power sheet its page opened: that sheet (`sheetId`, 0 when the
    /// page has none open) is the top of `stack` (bottom first), the page's own route (`pageId`)
    /// lies right under it and its name contains `pageRoute`, no chooser of the page is open,
    /// and the vehicle is operable and on, or not operable and off. Another page's sheet, and a
    /// sheet with anything pushed over it, stay open.
    [[nodiscard]] static bool closesSheet(const QList<StackedRoute> &stack, quint64 pageId, quint64 sheetId,
                                          bool chooserOpen, const QString &pageRoute, const VehicleModel &vehicle);

    /// The map rotation of a heading in radians: heading / π × (−180) + 90 degrees.
    [[nodiscard]] static double markerRotation(double heading);
    /// The route lines of a plan: one textured geodesic line per segment of "points"; none
    /// without an "id" or "points".
    [[nodiscard]] static QMap<QString, plugins::map_view::MapPolyline> createPolylines(const CurrentPlan &plan);
    /// The vehicle, target and departure-point markers (the bubbles given in point order, or
    /// none when they were not made).
    [[nodiscard]] static QList<plugins::map_view::MapMarker>
    composeMarkers(const VehicleModel &vehicle, const CurrentPlan &plan, const QList<DepartPoint> &points,
                   const std::optional<QList<QByteArray>> &bubbles);
    /// The bubbles of `count` departure points: an orange "发" badge each, no label.
    [[nodiscard]] static QList<CustomMarkerViewModel> departureBubbles(qsizetype count);

    /// The cargo-box chooser: "查看密码" and "远程解锁", both enabled.
    [[nodiscard]] static VehicleChooser cabinetChooser();
    /// The remote-control chooser: "5G遥控" (grey without a cellular link) and "蓝牙" (grey and
    /// tagged unsupported without a Bluetooth name).
    [[nodiscard]] static VehicleChooser controlChooser(const VehicleModel &vehicle);
};

} // namespace app
