#pragma once

#include "data/models/people_models.h"
#include "pagekit/controller.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

/// One staff member's attendance: time on line in the month, the shifts and time on line of one
/// day, and that day's timeline of going on line and off line.
class AttendanceRecordController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// "今日" or the day as yyyy-MM-dd.
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY dayChanged)
    /// The month's time on line, hours kept: " 25时".
    Q_PROPERTY(QString monthText READ monthText NOTIFY recordChanged)
    /// The day's shifts joined with ",", or "暂无班次".
    Q_PROPERTY(QString shiftsText READ shiftsText NOTIFY recordChanged)
    /// The day's time on line.
    Q_PROPERTY(QString dayText READ dayText NOTIFY recordChanged)
    /// The timeline rows: {statusText, online (bool), timeText}.
    Q_PROPERTY(QVariantList timeline READ timelineRows NOTIFY recordChanged)
public:
    static inline const QString kPath = QStringLiteral("/task/arrange");

    /// What one reply holds, read whole before any of it is shown.
    struct Record
    {
        qint64 daySeconds = 0;
        qint64 monthSeconds = 0;
        QVariantList arranges;
        QList<WorkStatusLog> timeline;
    };

    [[nodiscard]] int userId() const { return m_userId; }
    [[nodiscard]] QDateTime day() const { return m_day; }
    [[nodiscard]] QString dayLabel() const { return m_dayLabel; }
    [[nodiscard]] const Record &record() const { return m_record; }
    [[nodiscard]] QString monthText() const;
    [[nodiscard]] QString shiftsText() const;
    [[nodiscard]] QString dayText() const;
    [[nodiscard]] QVariantList timelineRows() const;

    /// "/task/arrange?userId=…&date=yyyy-MM-dd".
    [[nodiscard]] static QString pathFor(int userId, const QDateTime &day);
    /// The four keys of a reply, or none when one is missing or of the wrong kind.
    [[nodiscard]] static std::optional<Record> parseRecord(const QJsonObject &reply);

    /// Loads the day's record (with the loading overlay); anything but a complete reply keeps
    /// everything shown.
    Q_INVOKABLE void fetchData();
    /// The calendar icon: the single-day picker; a chosen day becomes the day and is loaded.
    Q_INVOKABLE void onSelectedDay();
    void selectDay(QDate day);
    /// The back arrow.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void dayChanged();
    void recordChanged();

protected:
    void onInit() override;

private:
    void setDay(const QDateTime &day);

    int m_userId = 0;
    QDateTime m_day;
    QString m_dayLabel;
    Record m_record;
};

} // namespace app
