#pragma once

#include "modules/common/people_list_controller.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the list of the station's riders (regrouped by working state), in two inner tabs: working and resting.
class RiderController : public PeopleListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kPath = QStringLiteral("/shop/riders");

    explicit RiderController(QObject *parent = nullptr)
        : PeopleListController(kPath, QStringLiteral("riders"), true, QStringLiteral("rider"), parent)
    {
    }

    /// Loads the list of the current status; the loading view shows unless `isPullRefresh`.
    void fetchRiders(bool isPullRefresh = true) { load(isPullRefresh); }
    /// The list regrouped by working state 2, 6, 3, 4, 5, 1, 0; other states and none are dropped.
    [[nodiscard]] static QList<RiderModelPtr> sortState(const QList<RiderModelPtr> &people) { return regroup(people); }
    /// Opens the detail page with {"rider": the record}; reloads when it closes with true.
    void goRiderDetail(const RiderModelPtr &person) { goDetail(person); }

protected:
    pagekit::Result pushDetail(const QVariantMap &arguments) override
    {
        return PageRegistry::to(PageRoutes::kRiderDetailWithMap, arguments);
    }
};

} // namespace app
