#pragma once

#include "data/models/order_models.h"

#include <QString>

namespace pagekit {
class Controller;
} // namespace pagekit

namespace app {

/// Handing an order to a rider or a vehicle with a re-dispatch reason, as the dispatch page and
/// the rider reassignment page do it: the reason sheet, then the confirm dialog, then
/// "/order/assignment" (an order at the counter) or "/order/reassignment" (any other). On
/// success exactly the reason sheet and then the owner's page close, each with true, each by its
/// own route: a sheet the user already dismissed is not replaced by whatever lies under it, and a
/// page pushed over them meanwhile stays.
class OrderAssignment
{
public:
    static inline const QString kAssignmentPath = QStringLiteral("/order/assignment");
    static inline const QString kReassignmentPath = QStringLiteral("/order/reassignment");
    static constexpr int kRiderType = 0;
    static constexpr int kVehicleType = 1;

    OrderAssignment() = delete;

    /// The path for `order`: an order whose taskStatus is 0 is assigned, any other reassigned.
    [[nodiscard]] static QString pathFor(const TaskModel &order);

    /// "确定要将" + the order's title + "派给" + the assignee.
    [[nodiscard]] static QString confirmText(const TaskModel &order, const QString &assigneeName);

    /// Opens the reason sheet for `order` going to `assigneeName` (of `type`, id `extraValue`).
    /// Everything after it runs only while `owner` is alive and not closed; the page closed on
    /// success is the owner's own route.
    static void start(pagekit::Controller *owner, const TaskModel &order, int type, qint64 extraValue,
                      const QString &assigneeName);
};

} // namespace app
