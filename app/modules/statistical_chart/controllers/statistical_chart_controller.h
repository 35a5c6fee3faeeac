#pragma once

#include "pagekit/controller.h"
#include "utils/http_util.h"
#include "widgets/bar_chart_geometry.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the trip statistics: departures per vehicle, arrivals per stop and the average
/// stay at the stops over a range of days. Each request is tagged with its view and range; a
/// reply that no longer matches the selection is dropped.
class StatisticalChartController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString startDate READ startDate NOTIFY rangeChanged)
    Q_PROPERTY(QString endDate READ endDate NOTIFY rangeChanged)
    Q_PROPERTY(int selectedView READ selectedView NOTIFY selectedViewChanged)
    /// The bars as {name, value} objects; empty while loading or when a reply was unusable.
    Q_PROPERTY(QVariantList chartData READ chartDataQml NOTIFY chartDataChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    static inline const QString kCountPath = QStringLiteral("/veh_manager/count_data");
    static inline const QStringList kTypes{QStringLiteral("departNum"), QStringLiteral("arriveNum"),
                                           QStringLiteral("stayTime")};

    explicit StatisticalChartController(QObject *parent = nullptr);

    [[nodiscard]] QString startDate() const { return m_startDate; }
    [[nodiscard]] QString endDate() const { return m_endDate; }
    [[nodiscard]] int selectedView() const { return m_selectedView; }
    [[nodiscard]] QList<ChartData> chartData() const { return m_chartData; }
    [[nodiscard]] QVariantList chartDataQml() const;
    /// The shop's name, or "暂无名称".
    [[nodiscard]] QString title() const { return m_title; }

    /// The bars of a reply: "stationList", then "vehicleList" overriding it; "num" as a number or
    /// a numeric text. Nothing when an item's "num" is no number.
    [[nodiscard]] static std::optional<QList<ChartData>> chartDataOf(const QJsonObject &reply);
    /// The height of a horizontal chart of `items` bars on a screen `screenWidth` wide.
    [[nodiscard]] static qreal horizontalChartHeight(int items, qreal screenWidth);

    void getData();
    /// Takes the reply of a request made for (`type`, `start`, `end`): its bars when that is
    /// still the selection, nothing otherwise (a stale reply of another tab or range).
    void applyReply(const QString &type, const QString &start, const QString &end, const HttpUtil::Reply &reply);
    Q_INVOKABLE void selectView(int index);
    Q_INVOKABLE void datePick();
    void applyRange(const QDate &start, const QDate &end);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void rangeChanged();
    void selectedViewChanged();
    void chartDataChanged();

protected:
    void onInit() override;

private:
    QString m_startDate;
    QString m_endDate;
    int m_selectedView = 0;
    QList<ChartData> m_chartData;
    QString m_title;
};

} // namespace app
