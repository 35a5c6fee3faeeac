#pragma once

#include "data/models/order_models.h"
#include "data/models/people_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace pagekit {
class Route;
}

namespace app {

/// What the butler choice and the rider reassignment pages share: the order of "model" (an
/// empty one without it), the people in the order the server sent them (every working state),
/// one pick, and "确认更改" that hands the order to the pick. Each page loads its list once,
/// when first shown.
class PersonPickController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page's view")
    Q_PROPERTY(QString title READ title CONSTANT)
    /// [{id, name, workingState, workingStateTime, picked}] in the reply's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool hasPick READ hasPick NOTIFY rowsChanged)
public:
    using Controller::Controller;

    [[nodiscard]] virtual QString title() const = 0;
    [[nodiscard]] const TaskModel &order() const { return m_order; }
    [[nodiscard]] const QList<RiderModel> &people() const { return m_people; }
    [[nodiscard]] const RiderModel &picked() const { return m_picked; }
    [[nodiscard]] bool hasPick() const { return m_picked.id.has_value(); }
    [[nodiscard]] QVariantList rows() const;

    /// Loads the list.
    virtual void fetchData() = 0;
    /// Hands the order to the pick; nothing without one.
    Q_INVOKABLE virtual void rebindButler() = 0;
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void back();

Q_SIGNALS:
    void rowsChanged();

protected:
    void onInit() override;
    void onReady() override;

    /// Posts `body` to `path` (`loading`: with the overlay) and, on success, replaces the list
    /// with the reply's `key` (an empty list when the reply has none).
    void load(const QString &path, const QVariantMap &body, const char *key, bool loading);

    TaskModel m_order;
    QList<RiderModel> m_people;
    RiderModel m_picked;
};

} // namespace app
