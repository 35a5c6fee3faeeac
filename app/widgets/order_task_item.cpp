/*
 * Derives the order card's stamp and body spacing from a task, and joins them with the separately
 * built header and body. OrderTaskItemState offers the same frame to QML and recomputes it
 * whenever a task is set. The show type is stored beside it and has no influence on the frame.
 */
#include "order_task_item.h"

#include <QMetaEnum>

namespace app {

QString taskItemShowTypeName(TaskItemShowType type)
{
    // valueToKey returns null for a number outside the enum, which leaves only the prefix.
    return QStringLiteral("TaskItemShowType.")
           + QString::fromLatin1(QMetaEnum::fromType<TaskItemShowType>().valueToKey(int(type)));
}

OrderCardFrame OrderTaskItem::frame(const TaskModel &task)
{
    OrderCardFrame frame;
    // An absent category counts as 0 and gets no stamp. The stamp is independent of the task type:
    // a loading order in category 1 has both the stamp and the 15 inset.
    switch (task.abnormalCategory.value_or(0)) {
    case 1:
        frame.stampSource = QStringLiteral("qrc:/assets/images/abnormal_take.png");
        break;
    case 2:
        frame.stampSource = QStringLiteral("qrc:/assets/images/abnormal_deliver.png");
        break;
    default:
        break;
    }
    const bool loading = task.taskType == kLoadingTaskType;
    frame.bodyInset = loading ? kLoadingBodyInset : 0;
    frame.bodyBottomSpace = loading ? 0 : kBodyBottomSpace;
    return frame;
}

OrderCard OrderTaskItem::build(const TaskModel &task, bool notLimited)
{
    return {CommonItemHeader::build(task, notLimited), CommonItemBody::build(task), frame(task)};
}

OrderTaskItemState::OrderTaskItemState(QObject *parent)
    : QObject(parent)
{
}

void OrderTaskItemState::setTask(const QVariant &task)
{
    m_task = task;
    // Updated before the signal, because the stamp and inset properties are also notified by
    // taskChanged and are read again then.
    m_frame = OrderTaskItem::frame(taskFromValue(task));
    Q_EMIT taskChanged();
}

void OrderTaskItemState::setShowType(TaskItemShowType type)
{
    if (m_showType == type)
        return;
    m_showType = type;
    Q_EMIT showTypeChanged();
}

} // namespace app
