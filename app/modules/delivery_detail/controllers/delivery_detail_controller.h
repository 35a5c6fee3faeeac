#pragma once

#include "data/models/board_models.h"
#include "data/models/order_models.h"
#include "pagekit/controller.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// "配送详情": every recorded event of one order, loaded once when the page opens, in the
/// server's order.
class DeliveryDetailController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// One map per entry: typeName, time ("yyyy-MM-dd HH:mm:ss", "" without a timestamp) and
    /// message; a missing text is "".
    Q_PROPERTY(QVariantList entries READ entries NOTIFY logsChanged)
public:
    static inline const QString kLogsPath = QStringLiteral("/order/logs");

    [[nodiscard]] QList<DeliveryLog> logs() const { return m_logs; }
    [[nodiscard]] QVariantList entries() const;
    [[nodiscard]] TaskModel model() const { return m_model; }

    void fetchData();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void logsChanged();

protected:
    void onInit() override;

private:
    TaskModel m_model;
    QList<DeliveryLog> m_logs;
};

} // namespace app
