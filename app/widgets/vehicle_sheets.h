#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/view.h"
#include "widgets/dialog_util.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace app {

/// The vehicle a page observes: one VehicleModel, replaced as a whole on every reload. Every
/// replacement notifies, even of an equal value, so followers re-read it.
class VehicleObservable : public QObject
{
    Q_OBJECT
public:
    explicit VehicleObservable(VehicleModel vehicle = {}, QObject *parent = nullptr);

    [[nodiscard]] const VehicleModel &vehicle() const { return m_vehicle; }
    void setVehicle(VehicleModel vehicle);

Q_SIGNALS:
    void vehicleChanged();

private:
    VehicleModel m_vehicle;
};

/// "StartUpStatus." followed by the value's name.
[[nodiscard]] QString startUpStatusName(StartUpStatus status);
/// The start-up step a vehicle is at: accepts remote operation → completed; cellular link up →
/// Initializing; on → connecting; off or switching on → starting; else power_off.
[[nodiscard]] StartUpStatus startUpStatusOf(const VehicleModel &vehicle);
/// The picture of step `position` (1 "开机", 2 "联网", 3 "模块") at `status`, as a resource path
/// ("assets/images/...").
[[nodiscard]] QString startUpStepImage(StartUpStatus status, int position);
/// The colour of connector `index` (1 between "开机" and "联网", 2 between "联网" and "模块").
[[nodiscard]] QColor startUpConnectorColor(StartUpStatus status, int index);

/// The control-choice sheet: its tiles and what a tap or a long press on them does.
class ControlSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QVariantList tileSources READ tileSources CONSTANT)
    Q_PROPERTY(QVariantList tileProperties READ tileProperties CONSTANT)
    /// One bool per tile: white when true, 0xffe9ecf1 otherwise (the colour only).
    Q_PROPERTY(QVariantList enabled READ enabled CONSTANT)
    /// The "取消" label's size: UIUtil::getRealSize(16).
    Q_PROPERTY(qreal textSize READ textSize CONSTANT)
public:
    ControlSheetState(QList<DialogWidget> items, QList<bool> enabled, std::function<void(int, bool)> onTap,
                      QObject *parent = nullptr);

    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] QVariantList tileSources() const;
    [[nodiscard]] QVariantList tileProperties() const;
    [[nodiscard]] QVariantList enabled() const;
    [[nodiscard]] qreal textSize() const;

    /// Closes the sheet (one navigator back), then calls back with `index`.
    Q_INVOKABLE void tap(int index);
    /// Closes the sheet, then calls back with `index` and longPress true.
    Q_INVOKABLE void longPress(int index);
    /// Only closes the sheet.
    Q_INVOKABLE void cancel();

private:
    void choose(int index, bool longPress);

    QList<DialogWidget> m_items;
    QList<bool> m_enabled;
    std::function<void(int, bool)> m_onTap;
};

class ControlSheetView : public pagekit::View
{
    Q_OBJECT
public:
    ControlSheetView(QList<DialogWidget> items, QList<bool> enabled, std::function<void(int, bool)> onTap);

    [[nodiscard]] ControlSheetState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    ControlSheetState *m_state;
};

/// The waiting and progress sheets' close icon: one navigator back while a bottom sheet is on
/// top, nothing otherwise (a dialog opened over the sheet stays).
class PowerSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    using QObject::QObject;

    Q_INVOKABLE void close();
};

/// The power-off waiting sheet: PowerWaitingSheet.qml. It does not follow the vehicle.
class PowerWaitingView : public pagekit::View
{
    Q_OBJECT
public:
    PowerWaitingView();

    [[nodiscard]] PowerSheetState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    PowerSheetState *m_state;
};

/// The start-up progress sheet's state: the step the observed vehicle is at, re-derived on every
/// replacement of the vehicle, until the sheet closes or the vehicle's source is destroyed.
class StartUpProgressState : public PowerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The StartUpStatus, as its position.
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusChanged)
    /// Per step (开机, 联网, 模块): label colour and picture ("qrc:/assets/images/...").
    Q_PROPERTY(QVariantList stepColors READ stepColors NOTIFY statusChanged)
    Q_PROPERTY(QStringList stepImages READ stepImages NOTIFY statusChanged)
    /// The two connectors' colours.
    Q_PROPERTY(QVariantList connectorColors READ connectorColors NOTIFY statusChanged)
public:
    explicit StartUpProgressState(VehicleObservable *vehicle, QObject *parent = nullptr);

    [[nodiscard]] StartUpStatus status() const { return m_status; }
    [[nodiscard]] int statusValue() const { return int(m_status); }
    [[nodiscard]] QString statusName() const { return startUpStatusName(m_status); }
    [[nodiscard]] QVariantList stepColors() const;
    [[nodiscard]] QStringList stepImages() const;
    [[nodiscard]] QVariantList connectorColors() const;
    /// Whether the vehicle is still followed.
    [[nodiscard]] bool isFollowing() const { return !m_vehicle.isNull(); }

Q_SIGNALS:
    void statusChanged();

private:
    void derive();

    QPointer<VehicleObservable> m_vehicle;
    StartUpStatus m_status = StartUpStatus::completed;
};

/// The start-up progress sheet: StartUpProgressSheet.qml.
class StartUpProgressView : public pagekit::View
{
    Q_OBJECT
public:
    explicit StartUpProgressView(VehicleObservable *vehicle);

    [[nodiscard]] StartUpProgressState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    StartUpProgressState *m_state;
};

} // namespace app
