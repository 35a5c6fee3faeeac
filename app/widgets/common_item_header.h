#pragma once

#include "card_tag.h"
#include "data/models/order_models.h"
#include "widgets/clock_label_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {


/// The state of the order card's CountDownView.qml: "剩余" with the time left until the order's
/// `planFinishTime`, or "超时" with the time overdue. Without a `planFinishTime` it shows nothing.
class CountDownViewState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    /// Epoch seconds; undefined or null: none.
    Q_PROPERTY(QVariant planFinishTime READ planFinishTimeValue WRITE setPlanFinishTimeValue NOTIFY inputsChanged)
public:
    static constexpr QRgb kOverdueColor = 0xFFFF0000;

    explicit CountDownViewState(QObject *parent = nullptr);

    [[nodiscard]] static LabelFace faceAt(std::optional<qint64> planFinishTime, qint64 nowSeconds);

    [[nodiscard]] std::optional<qint64> planFinishTime() const { return m_planFinishTime; }
    void setPlanFinishTime(std::optional<qint64> seconds);
    [[nodiscard]] QVariant planFinishTimeValue() const;
    void setPlanFinishTimeValue(const QVariant &value) { setPlanFinishTime(countdown::optionalSeconds(value)); }

Q_SIGNALS:
    void inputsChanged();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;

private:
    std::optional<qint64> m_planFinishTime;
};


/// The finish-time text at the right end of a finished order's header.
struct DisplayTime
{
    QString text;
    QColor color;
    friend bool operator==(const DisplayTime &, const DisplayTime &) = default;
};

/// What the header of an order card shows, computed once from the order and notLimited().
struct HeaderCard
{
    QString title;
    /// "可车送", "已扫码" and "预派": those that apply, in this order.
    QList<CardTag> tags;
    /// The finish time of a finished order; none while the header counts down to planFinishTime.
    std::optional<DisplayTime> finishTime;
    std::optional<qint64> planFinishTime;
};

/// The header of an order card (CommonItemHeader.qml): the title and tags on the left, the
/// finish time or the countdown to the deadline on the right.
class CommonItemHeader
{
public:
    CommonItemHeader() = delete;

    static constexpr QRgb kVehicleTagText = 0xFF0855F2;
    static constexpr QRgb kVehicleTagBackground = 0xFFE2ECFE;
    static constexpr QRgb kScannedTagText = 0xFF01B556;
    static constexpr QRgb kScannedTagBackground = 0xFFDAF8EE;
    static constexpr QRgb kPreDispatchTagText = 0xFFF24023;
    static constexpr QRgb kPreDispatchTagBackground = 0xFFFEF1EA;
    static constexpr QRgb kLateColor = CountDownViewState::kOverdueColor;
    static inline const QString kFinishTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    /// `notLimited` is whether the logged-in user is unrestricted (notLimited()).
    [[nodiscard]] static HeaderCard build(const TaskModel &task, bool notLimited);
    [[nodiscard]] static QList<CardTag> tags(const TaskModel &task, bool notLimited);
    /// The finish-time view of a finished order: "超时" with the seconds (under a minute) or
    /// whole minutes it was late, in red; otherwise its finish time as date and time in the body
    /// text colour. An order without a deadline shows its finish time.
    [[nodiscard]] static DisplayTime getDisplayTime(const TaskModel &task);
    /// Whether the order is finished: its orderFinishTime is present and not 0.
    [[nodiscard]] static bool isFinished(const TaskModel &task);
};

/// The header's state for CommonItemHeader.qml. It reads notLimited() whenever the task is set.
class CommonItemHeaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The order: a TaskModel value or its JSON object.
    Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(QString title READ title NOTIFY taskChanged)
    Q_PROPERTY(QVariantList tags READ tagList NOTIFY taskChanged)
    /// True: the right end shows finishText in finishColor; false: the countdown.
    Q_PROPERTY(bool finished READ finished NOTIFY taskChanged)
    Q_PROPERTY(QString finishText READ finishText NOTIFY taskChanged)
    Q_PROPERTY(QColor finishColor READ finishColor NOTIFY taskChanged)
    /// Epoch seconds the countdown runs to; undefined without one.
    Q_PROPERTY(QVariant planFinishTime READ planFinishTime NOTIFY taskChanged)
public:
    explicit CommonItemHeaderState(QObject *parent = nullptr);

    [[nodiscard]] QVariant task() const { return m_task; }
    void setTask(const QVariant &task);
    [[nodiscard]] const HeaderCard &card() const { return m_card; }
    [[nodiscard]] QString title() const { return m_card.title; }
    [[nodiscard]] QVariantList tagList() const { return toVariantList(m_card.tags); }
    [[nodiscard]] bool finished() const { return m_card.finishTime.has_value(); }
    [[nodiscard]] QString finishText() const;
    [[nodiscard]] QColor finishColor() const;
    [[nodiscard]] QVariant planFinishTime() const;

Q_SIGNALS:
    void taskChanged();

private:
    QVariant m_task;
    HeaderCard m_card;
};

} // namespace app
