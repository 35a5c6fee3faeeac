/*
 * Holds an order, a list of candidate people and one chosen person for pages that hand the order
 * over. The order is taken from the route arguments in onInit, and onReady then asks the subclass
 * to fetch, which is expected to go through load(). A reply replaces the people, a tap copies one
 * of them into the pick, and both announce the change through rowsChanged, which also drives
 * hasPick.
 */
#include "modules/common/person_pick_controller.h"

#include "pagekit/navigator.h"
#include "utils/http_util.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(PersonPickLog, "app.person_pick")

namespace app {

void PersonPickController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    const QVariant model = arguments.value(QStringLiteral("model"));
    // The order may arrive as a TaskModel or as a plain map in its JSON shape; with neither,
    // m_order keeps its default value.
    if (model.canConvert<TaskModel>())
        m_order = model.value<TaskModel>();
    else if (model.canConvert<QVariantMap>())
        m_order = TaskModel::fromJson(QJsonObject::fromVariantMap(model.toMap()));
    // A trace of what the page was opened with (the order's people and receiver stay out of it).
    qCDebug(PersonPickLog) << title() << "arguments" << arguments.keys() << "order" << m_order.id.value_or(-1)
                           << "taskStatus" << m_order.taskStatus.value_or(-1);
}

void PersonPickController::onReady()
{
    fetchData();
}

QVariantList PersonPickController::rows() const
{
    QVariantList rows;
    rows.reserve(m_people.size());
    for (const RiderModel &person : m_people) {
        // The has_value() test matters: two empty optionals compare equal, so without it people
        // lacking an id would show as picked before any pick.
        rows.append(QVariantMap{{QStringLiteral("id"), json::toQml(person.id)},
                                {QStringLiteral("name"), person.name.value_or(QString())},
                                {QStringLiteral("workingState"), json::toQml(person.workingState)},
                                {QStringLiteral("workingStateTime"), json::toQml(person.workingStateTime)},
                                {QStringLiteral("picked"), m_picked.id.has_value() && person.id == m_picked.id}});
    }
    return rows;
}

void PersonPickController::pick(int index)
{
    if (index < 0 || index >= m_people.size())
        return;
    // The pick is a copy, not an index, so it stays valid when a load replaces m_people, and
    // rows() matches it again by id.
    m_picked = m_people.at(index);
    Q_EMIT rowsChanged();
}

void PersonPickController::back()
{
    closeOwnRoute();
}

void PersonPickController::load(const QString &path, const QVariantMap &body, const char *key, bool loading)
{
    // The callback keeps `key` as a bare pointer, so it must outlive the request; a string literal
    // does.
    HttpUtil::create()->post(path, body, this,
                             [this, key](const HttpUtil::Reply &reply) {
                                 // A failed request leaves the people already listed in place.
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 m_people = json::readModelList<RiderModel>(*reply, key).value_or(QList<RiderModel>());
                                 Q_EMIT rowsChanged();
                             },
                             {.useLoading = loading});
}

} // namespace app
