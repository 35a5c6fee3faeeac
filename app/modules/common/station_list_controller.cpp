/*
 * Loads a two-tab list by status and exposes each tab's records to the view through its own row
 * model. A load notes the current status, posts it and hands the reply to apply(), which checks
 * it, updates the counts, lets the subclass parse and arrange the entries and swaps them into the
 * model of that status. Row contents are computed through the subclass's rowOf() on each read, so
 * records changed in place only need a dataChanged signal.
 */
#include "modules/common/station_list_controller.h"

#include "pagekit/container.h"
#include "pagekit/observable.h"
#include "services/user_service.h"
#include "toolkit/binding.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(StationListLog, "app.station_list")

namespace app {

StationRowModel::StationRowModel(int status, RowOf rowOf, QObject *parent)
    : QAbstractListModel(parent)
    , m_status(status)
    , m_rowOf(std::move(rowOf))
{
    // Detail pages change records in place and then ask the whole app to rebuild.
    connect(&toolkit::Binding::ensureInitialized(), &toolkit::Binding::rebuildRequested, this,
            &StationRowModel::refreshRows);
}

int StationRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant StationRowModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid and out-of-range indexes, which the at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == StatusRole)
        return m_status;
    return role == RowRole ? QVariant(m_rowOf(m_records.at(index.row()))) : QVariant();
}

QHash<int, QByteArray> StationRowModel::roleNames() const
{
    return {{RowRole, "row"}, {StatusRole, "status"}};
}

void StationRowModel::replace(QVariantList records)
{
    // The records may change only between these two calls, so that views never read rows they have
    // not been told about.
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void StationRowModel::refreshRows()
{
    // An empty list has no last row to name in the range. Only contents are refreshed: a record
    // whose working state changed keeps its position until the next load.
    if (!m_records.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_records.size()) - 1), {RowRole});
}

StationListController::StationListController(QString path, QString listKey, QObject *parent)
    : Controller(parent)
    , m_path(std::move(path))
    , m_listKey(std::move(listKey))
{
    // The statuses 0 and 1 double as indexes into m_rows. The lambda calls a pure virtual, which
    // is fine only because the models start empty and nothing reads a row during construction.
    for (const int status : {kResting, kWorking})
        m_rows[status] = new StationRowModel(
            status, [this](const QVariant &record) { return rowOf(record); }, this);
    if (const auto users = pagekit::Container::instance().find<UserService>())
        m_shopName = users->currentUser().shopName.value_or(QString());
    if (m_shopName.isEmpty())
        m_shopName = QStringLiteral(" ");
}

void StationListController::onInit()
{
    load(false);
}

QString StationListController::workingLabel() const
{
    return QStringLiteral("工作中(%1)").arg(m_workingCount);
}

QString StationListController::restingLabel() const
{
    return QStringLiteral("休息中(%1)").arg(m_restingCount);
}

QVariantList StationListController::records(int status) const
{
    // The status indexes a two-element array, so any other value has to be turned away here.
    return status == kWorking || status == kResting ? m_rows[status]->records() : QVariantList{};
}

void StationListController::load(bool isPullRefresh)
{
    if (!isPullRefresh)
        setLoadState(LoadState::loading);
    // The status is fixed now because the tab may change before the reply. If status 1 is
    // requested and the user moves to the resting tab, the late reply still fills the working
    // list.
    const int status = m_currentStatus;
    const int load = m_loads->start(true, status);
    HttpUtil::create()->post(m_path, QVariantMap{{QStringLiteral("status"), status}}, this,
                             [this, status, load](const HttpUtil::Reply &reply) {
                                 // apply() runs first because its result tells the load tracker
                                 // how this load ended.
                                 const bool ok = apply(status, reply);
                                 m_loads->end(load, ok);
                             });
}

bool StationListController::apply(int status, const std::optional<QJsonObject> &reply)
{
    // A failure changes only the load state; the counts and rows from the last good reply remain.
    if (!HttpUtil::succeeded(reply)) {
        setLoadState(LoadState::error);
        return false;
    }
    const QJsonValue list = reply->value(m_listKey);
    if (!list.isArray()) {
        // A success without its list cannot be shown; keep what is there and offer a retry.
        qCWarning(StationListLog) << m_path << "reply without a list under" << m_listKey;
        setLoadState(LoadState::error);
        return false;
    }
    // Both counts come from the server, not from the list's length, and a missing one reads as 0.
    // They can exceed the rows shown, since arrange() may drop records.
    pagekit::assign(this, m_workingCount, reply->value(QStringLiteral("onlineCount")).toInt(),
                    &StationListController::workingCountChanged);
    pagekit::assign(this, m_restingCount, reply->value(QStringLiteral("offlineCount")).toInt(),
                    &StationListController::restingCountChanged);
    QVariantList records;
    for (const QJsonValue &entry : list.toArray()) {
        if (entry.isObject())
            records.append(parseRecord(entry.toObject()));
        else
            qCWarning(StationListLog) << m_path << "skipped an entry that is not an object";
    }
    // The rows are swapped in one reset after all entries are parsed, and before the success
    // state, so a view that leaves its loading display finds the new rows.
    m_rows[status]->replace(arrange(records));
    setLoadState(LoadState::success);
    return true;
}

void StationListController::setLoadState(LoadState state)
{
    pagekit::assign(this, m_loadState, state, &StationListController::loadStateChanged);
}

void StationListController::onPageChanged(int page)
{
    // Page 0 gives status 1 and page 1 gives status 0; any other page also counts as resting.
    const int status = page == 0 ? kWorking : kResting;
    if (status == m_currentStatus)
        return;
    // The status must be set before load(), which reads it to choose what to request.
    m_currentStatus = status;
    Q_EMIT currentStatusChanged();
    load(false);
}

void StationListController::openRow(int status, int row)
{
    // The local copy keeps the record alive even if opening it causes the model's list to be
    // replaced. A row outside the list is ignored.
    const QVariantList list = records(status);
    if (row >= 0 && row < list.size())
        openRecord(list.at(row));
}

void StationListController::goSettingPage()
{
    PageRegistry::to(PageRoutes::kSettingPage);
}

} // namespace app
