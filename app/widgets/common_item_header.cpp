/*
 * Prepares the header of an order card: title, tags, and either a finish time or the deadline to
 * count down to. CommonItemHeaderState rebuilds its HeaderCard on each setTask(), and the presence
 * of finishTime in that card is what tells QML which of the two to show. The running countdown is
 * separate: CountDownViewState gets the deadline as an input and recomputes its face as the clock
 * advances or the deadline changes.
 */
#include "common_item_header.h"

#include "app_theme.h"
#include "services/user_service.h"
#include "utils/date_util.h"

namespace app {


CountDownViewState::CountDownViewState(QObject *parent)
    : ClockLabelState(parent)
{
    refresh();
}

LabelFace CountDownViewState::faceAt(std::optional<qint64> planFinishTime, qint64 nowSeconds)
{
    const QColor normal = QColor::fromRgba(AppTheme::kPrimary);
    if (!planFinishTime)
        return {{}, false, normal, {}};
    // The deadline second itself still counts as time left: a difference of 0 reads 剩余0秒, and one
    // second later the label reads 超时1秒.
    const qint64 left = *planFinishTime - nowSeconds;
    if (left < 0)
        return {QStringLiteral("超时") + countdown::overText(-left), true, QColor::fromRgba(kOverdueColor), {}};
    return {QStringLiteral("剩余") + countdown::leftText(left), false, normal, {}};
}

LabelFace CountDownViewState::compute(qint64 nowSeconds, const LabelFace &)
{
    return faceAt(m_planFinishTime, nowSeconds);
}

void CountDownViewState::setPlanFinishTime(std::optional<qint64> seconds)
{
    if (assign(m_planFinishTime, seconds)) {
        Q_EMIT inputsChanged();
        refresh();
    }
}

QVariant CountDownViewState::planFinishTimeValue() const
{
    return m_planFinishTime ? QVariant(*m_planFinishTime) : QVariant();
}


namespace {

// The border takes the background's colour, so the tag shows no separate outline.
CardTag pill(const QString &text, QRgb textColor, QRgb background)
{
    CardTag t;
    t.text = text;
    t.textColor = QColor::fromRgba(textColor);
    t.borderColor = QColor::fromRgba(background);
    t.backgroundColor = QColor::fromRgba(background);
    return t;
}

} // namespace

bool CommonItemHeader::isFinished(const TaskModel &task)
{
    return task.orderFinishTime.value_or(0) != 0;
}

QList<CardTag> CommonItemHeader::tags(const TaskModel &task, bool notLimited)
{
    QList<CardTag> tags;
    if (task.isInner.value_or(false) && notLimited) {
        CardTag byVehicle = pill(QStringLiteral("可车送"), kVehicleTagText, kVehicleTagBackground);
        // With notAutoDispatchTo at 1 the tag stays in the row and is struck through; an absent
        // value counts as 0.
        byVehicle.struckThrough = task.notAutoDispatchTo.value_or(0) == 1;
        tags.append(byVehicle);
    }
    if (task.isPackaged.value_or(false) && task.taskStatus == 0)
        tags.append(pill(QStringLiteral("已扫码"), kScannedTagText, kScannedTagBackground));
    if (task.preDispatchType.value_or(0) == 1)
        tags.append(pill(QStringLiteral("预派"), kPreDispatchTagText, kPreDispatchTagBackground));
    return tags;
}

DisplayTime CommonItemHeader::getDisplayTime(const TaskModel &task)
{
    const qint64 finish = task.orderFinishTime.value_or(0);
    // Finishing exactly on the deadline is not late. With a deadline of 1000, a finish at 1059
    // reads 超时59秒, while 1060 and 1119 both read 超时1分.
    if (finish != 0 && task.planFinishTime && *task.planFinishTime < finish) {
        const qint64 late = finish - *task.planFinishTime;
        const QString amount = late < 60 ? QString::number(late) + QStringLiteral("秒")
                                         : QString::number(late / 60) + QStringLiteral("分");
        return {QStringLiteral("超时") + amount, QColor::fromRgba(kLateColor)};
    }
    return {DateUtil::formatDateMs(finish * 1000, kFinishTimeFormat), QColor::fromRgba(AppTheme::kBodyText)};
}

HeaderCard CommonItemHeader::build(const TaskModel &task, bool notLimited)
{
    HeaderCard card;
    card.title = task.title.value_or(QString());
    card.tags = tags(task, notLimited);
    // Asked first because getDisplayTime() takes an absent finish time as 0 and would format it as
    // a date.
    if (isFinished(task))
        card.finishTime = getDisplayTime(task);
    // Filled for finished orders too, so its presence does not mean that the countdown is shown.
    card.planFinishTime = task.planFinishTime;
    return card;
}

CommonItemHeaderState::CommonItemHeaderState(QObject *parent)
    : QObject(parent)
    , m_card(CommonItemHeader::build({}, notLimited()))
{
}

void CommonItemHeaderState::setTask(const QVariant &task)
{
    m_task = task;
    // The user's restriction is stored in the card through its tags, so a later change shows only
    // after the next setTask().
    m_card = CommonItemHeader::build(taskFromValue(task), notLimited());
    Q_EMIT taskChanged();
}

QString CommonItemHeaderState::finishText() const
{
    return m_card.finishTime ? m_card.finishTime->text : QString();
}

QColor CommonItemHeaderState::finishColor() const
{
    // The fallback gives QML a valid colour while the order is unfinished.
    return m_card.finishTime ? m_card.finishTime->color : QColor::fromRgba(AppTheme::kBodyText);
}

QVariant CommonItemHeaderState::planFinishTime() const
{
    // An empty QVariant reaches QML as undefined, which the countdown's own planFinishTime input
    // accepts as no deadline.
    return m_card.planFinishTime ? QVariant(*m_card.planFinishTime) : QVariant();
}

} // namespace app
