#pragma once

#include "modules/common/people_list_controller.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the list of the station's butlers (regrouped by working state), in two inner tabs: working and
/// resting.
class ButlerController : public PeopleListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kPath = QStringLiteral("/shop/butlers");

    explicit ButlerController(QObject *parent = nullptr)
        : PeopleListController(kPath, QStringLiteral("butlers"), true, QStringLiteral("butler"), parent)
    {
    }

    /// Loads the list of the current status; the loading view shows unless `isPullRefresh`.
    void fetchData(bool isPullRefresh = true) { load(isPullRefresh); }
    /// The list regrouped by working state 2, 6, 3, 4, 5, 1, 0; other states and none are dropped.
    [[nodiscard]] static QList<RiderModelPtr> sortState(const QList<RiderModelPtr> &people) { return regroup(people); }
    /// Opens the detail page with {"butler": the record}; reloads when it closes with true.
    void goButlerDetail(const RiderModelPtr &person) { goDetail(person); }

protected:
    pagekit::Result pushDetail(const QVariantMap &arguments) override
    {
        return PageRegistry::to(PageRoutes::kButlerDetail, arguments);
    }
};

} // namespace app
