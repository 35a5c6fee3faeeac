#pragma once

#include "data/models/order_models.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace app {

/// One row of the order detail: a label, its value and, for the delivery steps, the person at
/// its right who can be called.
struct DetailRow
{
    QString label;
    QString value;
    bool showCopy = false;
    /// The text at the right (absent: no tail area).
    std::optional<QString> tailStr;
    /// Whom the tail area calls; no call while callMobile is empty.
    QString callName;
    QString callMobile;

    [[nodiscard]] bool hasTailAction() const { return !callMobile.isEmpty(); }
    [[nodiscard]] QVariantMap toMap() const;
    friend bool operator==(const DetailRow &, const DetailRow &) = default;
};

/// A block header of the detail: the delivery block (no type) or an abnormal report.
struct DetailBlockHeader
{
    QString icon;
    QString title;
    /// "外溢 " after the title (the delivery block of an order handed to the outside courier).
    bool outsideTag = false;
    /// "更多 " opening the delivery log (the delivery block).
    bool showMore = false;
    QString content;
    /// A content of more than 10 characters: in the primary colour, tappable into a dialog.
    bool contentLong = false;

    [[nodiscard]] QVariantMap toMap() const;
    friend bool operator==(const DetailBlockHeader &, const DetailBlockHeader &) = default;
};

/// An action button of the detail, by what it runs.
enum class DetailAction { cancelThirdAssign, correctLocation, dispatch, cancelOrder, selfPickFinish };

/// What the order detail shows, worked out from the order, its detail and the page's flags.
class OrderDetailDisplay
{
public:
    OrderDetailDisplay() = delete;

    static constexpr qint64 kPackageOriginType = 1010;
    static constexpr int kLongContent = 10;

    /// A package of several orders carried by a vehicle.
    [[nodiscard]] static bool isPackage(const TaskModel &task);
    /// "包裹 N箱 M单" and "<short name>车" of a package order, only with both cargo figures; empty
    /// otherwise.
    [[nodiscard]] static QStringList packageTags(const TaskModel &task);
    /// One line per cargo line: {name, spec, count} with count "x" + cargoNum (1 when absent) +
    /// " " + cargoUnit.
    [[nodiscard]] static QVariantList cargoLines(const OrderDetail &detail);
    /// The fold row's text ("" when the list has fewer than two lines).
    [[nodiscard]] static QString foldText(const OrderDetail &detail, bool folded);
    /// The epoch-seconds time as the page writes it.
    [[nodiscard]] static QString timeText(qint64 seconds);
    /// The rows under the customer: number, remark, community, station, times.
    [[nodiscard]] static QList<DetailRow> commonRows(const TaskModel &task, const OrderDetail &detail);
    /// The delivery steps that happened, then "签收对象".
    [[nodiscard]] static QList<DetailRow> deliveryRows(const OrderDetail &detail);
    /// The header of the delivery block (no type) or of an abnormal report of `headerType`.
    [[nodiscard]] static DetailBlockHeader blockHeader(std::optional<qint64> headerType, const QString &content,
                                                       const OrderDetail &detail);
    /// The abnormal reports: {header, images, reportRow (a row or null)}.
    [[nodiscard]] static QVariantList abnormalReports(const OrderDetail &detail);
    /// The action buttons in their order.
    [[nodiscard]] static QList<DetailAction> actions(const TaskModel &task, const OrderDetail &detail, bool showRepair,
                                                     bool abnormal, bool cancelThird);
    [[nodiscard]] static QString actionLabel(DetailAction action, const OrderDetail &detail);
    /// Where the photo viewer opens for `address`: its first place in `images`.
    [[nodiscard]] static int photoIndex(const QStringList &images, const QString &address);
};

} // namespace app
