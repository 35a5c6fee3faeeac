#pragma once

#include "data/models/community_models.h"
#include "modules/common/day_label.h"
#include "pagekit/controller.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The shift schedule of one day: the station's shifts with the people on each and how long
/// each was on line that day. A person opens their attendance record for the same day.
class ArrangementListController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// "今日" or the day as yyyy-MM-dd.
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY dayChanged)
    /// The cards, in order: {kind: "header", timeText} for a shift, then {kind: "person", name,
    /// isPartTime (bool, or null: no tag), onlineText, userId} for each of its people.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY shiftsChanged)
public:
    static inline const QString kPath = QStringLiteral("/shop/arrange");

    [[nodiscard]] QDateTime day() const { return m_day; }
    [[nodiscard]] QString dayLabel() const { return m_dayLabel; }
    [[nodiscard]] const QList<ArrangeItem> &shifts() const { return m_shifts; }
    [[nodiscard]] QVariantList rows() const;

    /// "/shop/arrange?date=yyyy-MM-dd".
    [[nodiscard]] static QString pathFor(const QDateTime &day);
    /// The right side of a shift's header after the day label: "beginAt-endAt" for a shift,
    /// "暂无排班" / "未开启排班" for a day without one.
    [[nodiscard]] static QString shiftTimeText(const ArrangeItem &shift);
    /// "在线 " and the duration, or "休息" for 0 seconds outside a shift.
    [[nodiscard]] static QString onlineText(const ArrangeItem &shift, const ArrangedUser &person);

    /// Loads the day's shifts (with the loading overlay); anything but a complete reply keeps
    /// the list.
    Q_INVOKABLE void fetchData();
    /// The calendar icon: the single-day picker; a chosen day becomes the day and is loaded.
    Q_INVOKABLE void onSelectedDay();
    /// Sets the day (and its label) and loads it.
    void selectDay(QDate day);
    /// A person card: their attendance record for the page's day.
    Q_INVOKABLE void openPerson(int userId);
    /// The back arrow.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void dayChanged();
    void shiftsChanged();

protected:
    void onInit() override;

private:
    void setDay(const QDateTime &day);
    void applyReply(const QJsonObject &reply);

    QDateTime m_day;
    QString m_dayLabel = DayLabel::kToday;
    QList<ArrangeItem> m_shifts;
};

} // namespace app
