#pragma once

#include "../scan_orders/scan_orders_fixture.h"

#include "data/models/order_models.h"
#include "support/page_scene_test.h"

namespace orderpagestest {

/// The order pages in a window as the app root shows them, over a page to return to, against a
/// fake API server; QML warnings fail the test.
class OrderPagesFixture : public apptest::ScenePageTest<scanorderstest::ScanOrdersFixture>
{
protected:
    static app::TaskModel task(qint64 id)
    {
        return app::TaskModel::fromJson(
            QJsonObject{{"id", id}, {"serial", "WJ2026121600" + QString::number(id % 100)}});
    }

    static QVariant location(double lat, double lng)
    {
        return QVariant::fromValue(app::Location::fromJson(QJsonObject{{"lat", lat}, {"lng", lng}}));
    }

    QQuickItem *find(const char *name) const { return starttest::findItem(page(), QString::fromLatin1(name)); }
};

} // namespace orderpagestest
