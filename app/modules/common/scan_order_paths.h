#pragma once

#include <QString>

namespace app {

/// The two requests that the scan page and its manual entry send for an order's receipt serial:
/// pick the order up, or hand a packaged order on for dispatch.
class ScanOrderPaths
{
public:
    ScanOrderPaths() = delete;

    static inline const QString kTakeOrderPath = QStringLiteral("/shop/manager/take_order");
    static inline const QString kPackageOrderPath = QStringLiteral("/task/package_order");
};

} // namespace app
