/*
 * Draws the rider's plan on the map: the connecting line first, then for each point n its marker
 * and the label of the leg that leaves it. Numbering starts at 1 in the ids "plan-n" and "leg-n",
 * while plan() is indexed from 0. The generation is passed on unchanged to the helpers that add
 * images and labels.
 */
#include "modules/rider_detail_with_map/controllers/rider_detail_with_map_controller.h"

namespace app {

using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;

void RiderDetailWithMapController::drawPlan(int generation)
{
    addPlanLine();
    for (int n = 1; n <= plan().size(); ++n) {
        addPlanMarker(generation, n);
        addLegLabel(generation, n);
    }
}

void RiderDetailWithMapController::addPlanMarker(int generation, int n)
{
    const MissionPlan &point = plan().at(n - 1);
    const auto where = pointOf(point);
    // A point without a position gets no marker but still uses up its number: if point 2 has none,
    // the map shows 1 and 3.
    if (!where)
        return;
    const QString id = QStringLiteral("plan-%1").arg(n);
    if (point.missionPlanType == QStringLiteral("PICK")) {
        // A station takes its number but does not show it.
        MapMarker station;
        station.id = id;
        station.position = *where;
        station.icon = MapBitmap::fromAsset(QStringLiteral("assets/images/station_icon.png"));
        station.anchor = {0.5, 1.0};
        station.title = point.title;
        addMarker(std::move(station));
        return;
    }
    const QString asset = backgroundOf(point.scheduleType);
    const qreal r = pixelRatio();
    const QImage bg = background(asset, 25);
    // Both callbacks hold copies of what they need, such as the title and order id, and not the
    // reference into plan().
    addImageMarker(
        generation, [bg, n, r] { return staffmap::numberedBitmap(bg, n, 25, r); },
        [this, id, where = *where, title = point.title, orderId = point.orderId](const QByteArray &png) {
            MapMarker order;
            order.id = id;
            order.position = where;
            order.icon = MapBitmap::fromPngBytes(png);
            order.anchor = {0.5, 1.0};
            order.title = title;
            order.onTap = orderTap(orderId);
            return order;
        });
}

void RiderDetailWithMapController::addLegLabel(int generation, int n)
{
    // The last point starts no leg: with 3 points, only n = 1 and n = 2 get a label.
    if (n >= plan().size())
        return;
    const auto from = pointOf(plan().at(n - 1));
    const auto to = pointOf(plan().at(n));
    if (!from || !to)
        return;
    // The leg's distance is read from its end point, point n + 1.
    addDistanceLabel(generation, QStringLiteral("leg-%1").arg(n), plan().at(n).distance, staffmap::midpoint(*from, *to),
                     {0.5, 1.0});
}

} // namespace app
