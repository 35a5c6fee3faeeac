#pragma once

#include "modules/common/people_list_controller.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/url_util.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the list of the station's loaders (in the server's order), in two inner tabs: working and resting.
class LoaderController : public PeopleListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kPath = QStringLiteral("/shop/loaders");

    explicit LoaderController(QObject *parent = nullptr)
        : PeopleListController(kPath, QStringLiteral("loaders"), false, QStringLiteral("loader"), parent)
    {
    }

    /// Loads the list of the current status; the loading view shows unless `isPullRefresh`.
    void fetchData(bool isPullRefresh = true) { load(isPullRefresh); }
    /// Opens the detail page with {"loader": the record}; reloads when it closes with true.
    void goLoaderDetail(const RiderModelPtr &person) { goDetail(person); }
    /// The phone button of row `row` of the list of `status`: asks "打给" + the name, then calls
    /// the loader's mobile.
    Q_INVOKABLE void callLoader(int status, int row) const
    {
        const QList<RiderModelPtr> list = people(status);
        if (row < 0 || row >= list.size())
            return;
        const RiderModel &loader = *list.at(row);
        UrlUtil::callWithNum(loader.name.value_or(QString()), loader.mobile.value_or(QString()));
    }

protected:
    pagekit::Result pushDetail(const QVariantMap &arguments) override
    {
        return PageRegistry::to(PageRoutes::kLoaderDetail, arguments);
    }
};

} // namespace app
