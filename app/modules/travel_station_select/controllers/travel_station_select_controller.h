#pragma once

#include "data/models/trip_plan_models.h"
#include "pagekit/controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the stop picker: the stations on offer, in the order given; a tap returns the
/// whole station, the back arrow nothing.
class TravelStationSelectController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QStringList names READ names NOTIFY stationsChanged)
public:
    using Controller::Controller;

    [[nodiscard]] const QList<TravelStation> &allStations() const { return m_allStations; }
    [[nodiscard]] QStringList names() const;
    /// Closes the page with station `index`.
    Q_INVOKABLE void choose(int index);
    /// Closes the page without a result.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void stationsChanged();

protected:
    void onInit() override;

private:
    QList<TravelStation> m_allStations;
};

} // namespace app
