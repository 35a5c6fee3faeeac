#pragma once

#include "common_item_body.h"
#include "common_item_header.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

namespace order_task_item {
Q_NAMESPACE
/// Where an order card is shown: the order detail page and the search results pass `detail`,
/// the order history list `finished`. The card looks the same for both.
enum class TaskItemShowType { detail, finished };
Q_ENUM_NS(TaskItemShowType)
} // namespace order_task_item

using order_task_item::TaskItemShowType;

/// "TaskItemShowType.detail" / "TaskItemShowType.finished".
[[nodiscard]] QString taskItemShowTypeName(TaskItemShowType type);

/// The card's own part around header and body.
struct OrderCardFrame
{
    /// "qrc:/assets/images/abnormal_take.png" for category 1, "…abnormal_deliver.png" for 2,
    /// otherwise empty.
    QString stampSource;
    /// Extra inset of the body on both sides (15 for a loading order).
    qreal bodyInset = 0;
    /// Space below the body (5 except for a loading order).
    qreal bodyBottomSpace = 0;
    friend bool operator==(const OrderCardFrame &, const OrderCardFrame &) = default;
};

/// The whole order card (OrderTaskItem.qml): header, body, and a stamp on abnormal orders.
struct OrderCard
{
    HeaderCard header;
    BodyCard body;
    OrderCardFrame frame;
};

class OrderTaskItem
{
public:
    OrderTaskItem() = delete;

    static constexpr qint64 kLoadingTaskType = 2;
    static constexpr qreal kLoadingBodyInset = 15;
    static constexpr qreal kBodyBottomSpace = 5;

    [[nodiscard]] static OrderCard build(const TaskModel &task, bool notLimited);
    [[nodiscard]] static OrderCardFrame frame(const TaskModel &task);
};

/// The card's own part of OrderTaskItem.qml: the stamp and the body's insets.
class OrderTaskItemState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The order: a TaskModel value or its JSON object.
    Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(app::order_task_item::TaskItemShowType showType READ showType WRITE setShowType NOTIFY showTypeChanged)
    Q_PROPERTY(QString stampSource READ stampSource NOTIFY taskChanged)
    Q_PROPERTY(qreal bodyInset READ bodyInset NOTIFY taskChanged)
    Q_PROPERTY(qreal bodyBottomSpace READ bodyBottomSpace NOTIFY taskChanged)
public:
    explicit OrderTaskItemState(QObject *parent = nullptr);

    [[nodiscard]] QVariant task() const { return m_task; }
    void setTask(const QVariant &task);
    [[nodiscard]] TaskItemShowType showType() const { return m_showType; }
    void setShowType(TaskItemShowType type);
    [[nodiscard]] QString stampSource() const { return m_frame.stampSource; }
    [[nodiscard]] qreal bodyInset() const { return m_frame.bodyInset; }
    [[nodiscard]] qreal bodyBottomSpace() const { return m_frame.bodyBottomSpace; }

Q_SIGNALS:
    void taskChanged();
    void showTypeChanged();

private:
    QVariant m_task;
    TaskItemShowType m_showType = TaskItemShowType::detail;
    OrderCardFrame m_frame = OrderTaskItem::frame({});
};

} // namespace app
