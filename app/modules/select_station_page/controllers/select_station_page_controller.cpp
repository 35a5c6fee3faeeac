/*
 * Lets the user tick stations: the selection comes in as a page argument, the stations come from
 * the server, and confirm hands the selection back. m_all and m_selected are separate lists
 * matched by station id alone. The ticks are worked out whenever rows() runs, so a change to
 * either list must be followed by rowsChanged.
 */
#include "modules/select_station_page/controllers/select_station_page_controller.h"

#include "pagekit/navigator.h"
#include "utils/http_util.h"

#include <QJsonObject>

namespace app {

void SelectStationPageController::onInit()
{
    // A missing argument, or one that does not convert, gives an empty selection.
    m_selected =
        pagekit::Navigator::instance().arguments().value(QStringLiteral("selectedStations")).value<QList<Stations>>();
}

bool SelectStationPageController::isSelected(const Stations &station) const
{
    return std::any_of(m_selected.cbegin(), m_selected.cend(), [&](const Stations &s) { return s.id == station.id; });
}

QVariantList SelectStationPageController::rows() const
{
    QVariantList out;
    for (const Stations &station : m_all) {
        out.append(QVariantMap{{QStringLiteral("id"), station.id.value_or(0)},
                               {QStringLiteral("name"), station.name.value_or(QString())},
                               {QStringLiteral("checked"), isSelected(station)}});
    }
    return out;
}

void SelectStationPageController::getData()
{
    HttpUtil::create()->get(
        kStationsPath, {}, this,
        [this](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            QList<Stations> stations;
            // toArray() yields an empty array when "stations" is missing, so a successful reply
            // without it empties the list.
            for (const QJsonValue &entry : reply->value(QStringLiteral("stations")).toArray())
                stations.append(Stations::fromJson(entry.toObject()));
            m_all = stations;
            Q_EMIT rowsChanged();
        },
        true);
}

void SelectStationPageController::toggle(int index)
{
    if (index < 0 || index >= m_all.size())
        return;
    const Stations &station = m_all.at(index);
    // With ids 3 and 7 selected, a tap on 7 leaves 3, and the next tap appends 7 again.
    const auto found = std::find_if(m_selected.begin(), m_selected.end(),
                                    [&](const Stations &s) { return s.id == station.id; });
    if (found != m_selected.end())
        m_selected.erase(found);
    else
        m_selected.append(station);
    Q_EMIT rowsChanged();
}

void SelectStationPageController::confirm()
{
    pagekit::Navigator::instance().back(QVariant::fromValue(m_selected));
}

void SelectStationPageController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
