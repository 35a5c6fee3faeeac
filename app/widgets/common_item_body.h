#pragma once

#include "card_tag.h"
#include "data/models/order_models.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// A point to navigate to (GCJ-02).
struct NavigationTarget
{
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const NavigationTarget &, const NavigationTarget &) = default;
};

/// What the body of an order card shows, computed once from the order.
struct BodyCard
{
    /// The delivery address prepared for wrapping (fixAutoLines); empty when there is none.
    QString address;
    /// The delivery address as the order has it: what a long press copies.
    QString rawAddress;
    QString distanceText;
    /// Where navigation leads; none without a delivery location with both coordinates.
    std::optional<NavigationTarget> navigationTarget;
    /// Cargo, cargo space, overflow rider, rider, self pick-up, vehicle and box: those that apply.
    QList<CardTag> tags;
    /// Space between the address row and the tag row, points.
    qreal tagRowGap = 0;
};

/// The body of an order card (CommonItemBody.qml): the delivery address with its navigation
/// button and distance, and the order's tags.
class CommonItemBody
{
public:
    CommonItemBody() = delete;

    static constexpr QRgb kCargoText = 0xFFF4800E;
    static constexpr QRgb kCargoBorder = 0xFFF88C38;
    static constexpr QRgb kCargoBackground = 0xFFFEF4DD;
    static constexpr QRgb kSpaceText = 0xFF03AD87;
    static constexpr QRgb kSpaceBorder = 0xFF09C182;
    static constexpr QRgb kSpaceBackground = 0xFFE0F7EE;
    static constexpr QRgb kOverflowText = 0xFFFFB400;
    static constexpr QRgb kOverflowBackground = 0xFFFCEEAA;
    static constexpr QRgb kRiderText = 0xFF0855F2;
    static constexpr QRgb kRiderBackground = 0xFFE2ECFE;
    static constexpr QRgb kVehicleText = 0xFF03A2E4;
    static constexpr QRgb kVehicleBorder = 0xFF60C0E0;
    static constexpr QRgb kVehicleBackground = 0xFFDDF4FB;
    static constexpr qreal kTagSpacing = 8;
    static constexpr qreal kTagRowGapWithCommunity = 5;

    [[nodiscard]] static BodyCard build(const TaskModel &task);
    /// The order's tags, in the order the row shows them.
    [[nodiscard]] static QList<CardTag> tags(const TaskModel &task);

    /// The distance with exactly one decimal, rounded half up: metres below 1000 ("999.95" reads
    /// "1000.0m"), kilometres from 1000 on ("1.0km"); no distance reads "0.0m".
    [[nodiscard]] static QString getDistance(const TaskModel &task);
    /// A zero-width space between every two user-perceived characters, so the address can wrap
    /// anywhere without splitting an emoji or a combining mark; an empty text stays empty.
    [[nodiscard]] static QString fixAutoLines(const QString &text);
    /// `value` with exactly one decimal, rounded half up on its shortest decimal form.
    [[nodiscard]] static QString oneDecimal(double value);
    /// The weight with at least one decimal: 3 → "3.0", 1.25 → "1.25".
    [[nodiscard]] static QString weightText(double kilograms);
    /// The vehicle's short name on the tag: its last three characters, or all of a shorter name.
    [[nodiscard]] static QString vehicleShortName(const QString &name);
};

/// The body's state for CommonItemBody.qml: the computed body of `task`, the long press on the
/// address and the tap on the navigation button.
class CommonItemBodyState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The order: a TaskModel value or its JSON object.
    Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(QString address READ address NOTIFY taskChanged)
    Q_PROPERTY(QString rawAddress READ rawAddress NOTIFY taskChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY taskChanged)
    Q_PROPERTY(QVariantList tags READ tagList NOTIFY taskChanged)
    Q_PROPERTY(qreal tagRowGap READ tagRowGap NOTIFY taskChanged)
public:
    explicit CommonItemBodyState(QObject *parent = nullptr);

    [[nodiscard]] QVariant task() const { return m_task; }
    void setTask(const QVariant &task);
    [[nodiscard]] const BodyCard &card() const { return m_card; }
    [[nodiscard]] QString address() const { return m_card.address; }
    [[nodiscard]] QString rawAddress() const { return m_card.rawAddress; }
    [[nodiscard]] QString distanceText() const { return m_card.distanceText; }
    [[nodiscard]] QVariantList tagList() const { return toVariantList(m_card.tags); }
    [[nodiscard]] qreal tagRowGap() const { return m_card.tagRowGap; }

    /// Long press on the address: the address as the order has it to the clipboard, and the
    /// toast "拷贝成功" at the bottom.
    Q_INVOKABLE void copyAddress() const;
    /// Tap on the navigation button: the map chooser towards the delivery location; nothing
    /// without one.
    Q_INVOKABLE void openNavigation() const;

Q_SIGNALS:
    void taskChanged();

private:
    QVariant m_task;
    BodyCard m_card;
};

} // namespace app
