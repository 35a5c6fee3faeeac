/*
 * Offers the stations passed in the route arguments and closes the page with the chosen one.
 */
#include "modules/travel_station_select/controllers/travel_station_select_controller.h"

#include "pagekit/navigator.h"

namespace app {

void TravelStationSelectController::onInit()
{
    const QVariant stations = pagekit::Navigator::instance().arguments().value(QStringLiteral("allStations"));
    // A missing or foreign argument gives an empty list, so the page opens without rows.
    m_allStations = stations.canConvert<QList<TravelStation>>() ? stations.value<QList<TravelStation>>()
                                                                : QList<TravelStation>();
    Q_EMIT stationsChanged();
}

QStringList TravelStationSelectController::names() const
{
    QStringList out;
    // A station without a name still gets an empty entry, keeping each row number equal to the
    // station index that choose() takes.
    for (const TravelStation &s : m_allStations)
        out.append(s.name.value_or(QString()));
    return out;
}

void TravelStationSelectController::choose(int index)
{
    // An index outside the list leaves the page open.
    if (index >= 0 && index < m_allStations.size())
        pagekit::Navigator::instance().back(QVariant::fromValue(m_allStations.at(index)));
}

void TravelStationSelectController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
