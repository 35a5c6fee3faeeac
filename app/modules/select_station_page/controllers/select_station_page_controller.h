#pragma once

#include "data/models/trip_plan_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the station picker "选择站点": the shop's stations with a tick each; its own
/// copy of the editor's selection, handed back by "确定" (stations not in the list included).
class SelectStationPageController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// One map per station in the server's order: {id, name, checked}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
public:
    static inline const QString kStationsPath = QStringLiteral("/veh_manager_sms/get_stations");

    explicit SelectStationPageController(QObject *parent = nullptr)
        : Controller(parent)
    {
    }

    [[nodiscard]] const QList<Stations> &allStations() const { return m_all; }
    [[nodiscard]] const QList<Stations> &selectedStations() const { return m_selected; }
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool isSelected(const Stations &station) const;

    /// Loads the shop's stations; a failure leaves the list empty.
    void getData();
    /// A tap on row `index`: unticks the first selected station of that id, or ticks it.
    Q_INVOKABLE void toggle(int index);
    /// "确定": closes the page with the selected stations.
    Q_INVOKABLE void confirm();
    /// The back arrow: closes the page with nothing.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void rowsChanged();

protected:
    void onInit() override;
    void onReady() override { getData(); }

private:
    QList<Stations> m_all;
    QList<Stations> m_selected;
};

} // namespace app
