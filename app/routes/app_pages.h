#pragma once

#include "pagekit/navigator.h"

#include <QList>

namespace app {

/// The app's named pages: each route name with its binding and page builder, in a fixed order.
class AppPages
{
public:
    /// The name of the first page.
    static inline const QString kInitial = QStringLiteral("/splash-view");
    /// The table, built once on first use.
    static const QList<pagekit::RouteEntry> &routes();
};

} // namespace app
