/*
 * Draws a butler's plan on the map and supplies the butler-specific parts of the worker detail
 * page. drawPlan() walks the plan entries in order and hands each one to the helpers for leg
 * labels, order markers and pick-up markers, with the first "PICK" entry as the cut-off for labels
 * and orders. The generation number it is given travels unchanged to each of these helpers. Both
 * kinds of marker are made in two steps, a function that renders the PNG and one that turns the
 * PNG into a marker.
 */
#include "modules/butler_detail/controllers/butler_detail_controller.h"

#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonObject>

namespace app {

using plugins::map_view::MapBitmap;
using plugins::map_view::MapMarker;

namespace {

const QString kPick = QStringLiteral("PICK");
const QString kDelivery = QStringLiteral("DELIVERY");

} // namespace

void ButlerDetailController::takeDetail(const QJsonObject &data)
{
    // The whole detail is replaced, and the signal goes out even when the community count stays
    // the same.
    m_userDetail = UserDetail::fromJson(data);
    Q_EMIT communityCountChanged();
}

QString ButlerDetailController::personTitle() const
{
    // A missing name and an empty one lead to the same generic title.
    const QString name = worker()->name.value_or(QString());
    return name.isEmpty() ? QStringLiteral("管家位置") : name;
}

void ButlerDetailController::openCommunities()
{
    if (isLive())
        PageRegistry::to(PageRoutes::kCommunities, {{QStringLiteral("butler"), QVariant::fromValue(worker())}});
}

void ButlerDetailController::drawPlan(int generation)
{
    // Holds plan indexes in ascending order, which addStationMarker() relies on to find the next
    // pick-up.
    QList<qsizetype> picks;
    for (qsizetype i = 0; i < plan().size(); ++i) {
        if (plan().at(i).missionPlanType == kPick)
            picks.append(i);
    }
    const qsizetype firstPick = picks.isEmpty() ? -1 : picks.first();
    // The route runs up to the first pick-up (through everything without one).
    addPlanLine(firstPick < 0 ? -1 : firstPick + 1);
    // For DELIVERY, DELIVERY, PICK, DELIVERY the first pick-up is at 2: the line gets 3 entries,
    // entries 0 and 1 get order markers and labels leg-1 and leg-2, entry 2 a pick-up marker and
    // entry 3 nothing.
    for (qsizetype i = 0; i < plan().size(); ++i) {
        if (firstPick >= 0 && i < firstPick)
            addLegLabel(generation, i + 1, i);
        if (plan().at(i).missionPlanType == kPick)
            addStationMarker(generation, i, picks);
        else if (firstPick < 0 || i < firstPick)
            addOrderMarker(generation, i); // orders after the first pick-up are not shown
    }
}

void ButlerDetailController::addLegLabel(int generation, qsizetype k, qsizetype from)
{
    if (k >= plan().size())
        return;
    // A leg needs a position at both ends; its distance is the one stored with the entry it leads
    // to.
    const auto a = pointOf(plan().at(from));
    const auto b = pointOf(plan().at(k));
    if (!a || !b)
        return;
    addDistanceLabel(generation, QStringLiteral("leg-%1").arg(k), plan().at(k).distance, staffmap::midpoint(*a, *b),
                     {0.5, 1.0});
}

void ButlerDetailController::addOrderMarker(int generation, qsizetype index)
{
    const MissionPlan &entry = plan().at(index);
    const auto where = pointOf(entry);
    if (!where)
        return;
    // The number is the entry's place among the deliveries so far, itself included, so the third
    // entry after one delivery and one entry of another type shows 2. Entries that are not
    // deliveries keep 0.
    int number = 0;
    if (entry.missionPlanType == kDelivery) {
        for (qsizetype i = 0; i <= index; ++i) {
            if (plan().at(i).missionPlanType == kDelivery)
                ++number;
        }
    }
    const qreal r = pixelRatio();
    // Background, ratio and style are read here and captured by value, so rendering needs neither
    // the controller nor the plan.
    const QImage bg = background(backgroundOf(entry.scheduleType), 25);
    const staffmap::NumberStyle style{.placement = staffmap::NumberPlacement::Butler};
    addImageMarker(
        generation, [bg, number, r, style] { return staffmap::numberedBitmap(bg, number, 25, r, style); },
        [this, id = QStringLiteral("order-%1").arg(index), where = *where, title = entry.title,
         orderId = entry.orderId](const QByteArray &png) {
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

void ButlerDetailController::addStationMarker(int generation, qsizetype index, const QList<qsizetype> &picks)
{
    const MissionPlan &entry = plan().at(index);
    const auto where = pointOf(entry);
    if (!where)
        return;
    // Counts the entries between this pick-up and the next, or the end of the plan. With pick-ups
    // at 2 and 5 in a plan of 9, the first shows 5-2-1 = 2 and the second 9-5-1 = 3; adjacent
    // pick-ups give 0.
    const qsizetype at = picks.indexOf(index);
    const qsizetype next = at + 1 < picks.size() ? picks.at(at + 1) : plan().size();
    const int count = int(std::max<qsizetype>(0, next - index - 1));
    const qreal r = pixelRatio();
    const QImage bg = background(QStringLiteral("assets/public/red_marker_bg.png"), 35);
    const staffmap::NumberStyle style{
        .placement = staffmap::NumberPlacement::Butler, .fontSize = 15, .unit = QStringLiteral("单")};
    addImageMarker(
        generation, [bg, count, r, style] { return staffmap::numberedBitmap(bg, count, 35, r, style); },
        [id = QStringLiteral("pick-%1").arg(index), where = *where, title = entry.title](const QByteArray &png) {
            MapMarker pick;
            pick.id = id;
            pick.position = where;
            pick.icon = MapBitmap::fromPngBytes(png);
            pick.anchor = {0.5, 1.0};
            pick.title = title;
            return pick;
        });
}

} // namespace app
