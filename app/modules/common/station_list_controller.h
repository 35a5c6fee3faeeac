#pragma once

#include "pagekit/controller.h"
#include "widgets/list_loads.h"
#include "widgets/state_container.h"

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace app {

/// The rows of one inner tab of a station list (working or resting). Each row is read afresh
/// from its record whenever the view asks, and every row is re-read after the app-wide rebuild
/// request, so a record a detail page changed in place shows its new values.
class StationRowModel : public QAbstractListModel
{
    Q_OBJECT
public:
    /// row: what the row shows (a map); status: the list's status (1 working, 0 resting).
    enum Role { RowRole = Qt::UserRole + 1, StatusRole };
    Q_ENUM(Role)
    using RowOf = std::function<QVariantMap(const QVariant &record)>;

    StationRowModel(int status, RowOf rowOf, QObject *parent);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QVariantList &records() const { return m_records; }
    void replace(QVariantList records);
    /// Tells the views that every row may have changed.
    void refreshRows();

private:
    int m_status;
    RowOf m_rowOf;
    QVariantList m_records;
};

/// The working states in the order the station lists group them; other values are left out.
inline constexpr int kWorkingStateOrder[] = {2, 6, 3, 4, 5, 1, 0};

/// `list` regrouped by working state in kWorkingStateOrder, the server's order kept within a
/// state; entries without a state or with one outside 0-6 are dropped.
template <class T, class StateOf>
QList<T> regroupByWorkingState(const QList<T> &list, StateOf stateOf)
{
    QList<T> out;
    out.reserve(list.size());
    for (const int state : kWorkingStateOrder) {
        for (const T &entry : list) {
            const std::optional<qint64> s = stateOf(entry);
            if (s && *s == state)
                out.append(entry);
        }
    }
    return out;
}

/// The shared controller of the station master's lists (riders, butlers, loaders, vehicles):
/// two inner tabs, working (status 1, page 0) and resting (status 0, page 1), each with its own
/// list; both counts; the load state; loads by status; the settings entry. A reply goes to the
/// list of the status its own request carried; counts and load state follow the last reply.
class StationListController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// 1 working (first inner tab), 0 resting (second).
    Q_PROPERTY(int currentStatus READ currentStatus NOTIFY currentStatusChanged)
    /// The inner tab shown: 0 for status 1, 1 for status 0.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY currentStatusChanged)
    Q_PROPERTY(int workingCount READ workingCount NOTIFY workingCountChanged)
    Q_PROPERTY(int restingCount READ restingCount NOTIFY restingCountChanged)
    /// "工作中(" + working count + ")".
    Q_PROPERTY(QString workingLabel READ workingLabel NOTIFY workingCountChanged)
    /// "休息中(" + resting count + ")".
    Q_PROPERTY(QString restingLabel READ restingLabel NOTIFY restingCountChanged)
    Q_PROPERTY(app::load_state::LoadState loadState READ loadState NOTIFY loadStateChanged)
    /// The rows of the working list (status 1).
    Q_PROPERTY(QAbstractItemModel *workingRows READ workingRows CONSTANT)
    /// The rows of the resting list (status 0).
    Q_PROPERTY(QAbstractItemModel *restingRows READ restingRows CONSTANT)
    /// The logged-in user's shop when the page was made (" " when none).
    Q_PROPERTY(QString shopName READ shopName CONSTANT)
    /// Every load, named by the status it asked for (the list of that inner tab), followed by
    /// the tabs' pull-to-refresh lists.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static constexpr int kWorking = 1;
    static constexpr int kResting = 0;

    [[nodiscard]] int currentStatus() const { return m_currentStatus; }
    [[nodiscard]] int pageIndex() const { return m_currentStatus == kWorking ? 0 : 1; }
    [[nodiscard]] int workingCount() const { return m_workingCount; }
    [[nodiscard]] int restingCount() const { return m_restingCount; }
    [[nodiscard]] QString workingLabel() const;
    [[nodiscard]] QString restingLabel() const;
    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] QAbstractItemModel *workingRows() const { return m_rows[kWorking]; }
    [[nodiscard]] QAbstractItemModel *restingRows() const { return m_rows[kResting]; }
    [[nodiscard]] QString shopName() const { return m_shopName; }
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    /// The records of the list of `status` (0 or 1), as shown.
    [[nodiscard]] QVariantList records(int status) const;

    /// Asks for the list of the current status; unless `isPullRefresh`, shows the loading view
    /// until the reply.
    void load(bool isPullRefresh = true);
    /// Pull-to-refresh and the error view's retry: loads without the loading view (a pull ends
    /// with the load).
    Q_INVOKABLE void refresh() { load(true); }
    /// The shown inner tab became `page` (tap or swipe): status 1 for page 0, 0 for page 1, then a
    /// load with the loading view. The tab already shown sends nothing.
    Q_INVOKABLE void onPageChanged(int page);
    /// Opens the detail of row `row` of the list of `status`.
    Q_INVOKABLE void openRow(int status, int row);
    Q_INVOKABLE void goSettingPage();

Q_SIGNALS:
    void currentStatusChanged();
    void workingCountChanged();
    void restingCountChanged();
    void loadStateChanged();

protected:
    /// `path`: the list's request path; `listKey`: the key of the list in the reply.
    StationListController(QString path, QString listKey, QObject *parent);

    void onInit() override;

    /// One record of the reply's list (a JSON object) as a QVariant the rows read.
    [[nodiscard]] virtual QVariant parseRecord(const QJsonObject &json) const = 0;
    /// The parsed list as shown (regrouped, or as the server sent it).
    [[nodiscard]] virtual QVariantList arrange(const QVariantList &records) const { return records; }
    /// What a row shows of a record.
    [[nodiscard]] virtual QVariantMap rowOf(const QVariant &record) const = 0;
    /// Opens the detail of a record.
    virtual void openRecord(const QVariant &record) = 0;

private:
    /// Takes a reply for the list of `status`; false when it could not (the load failed).
    bool apply(int status, const std::optional<QJsonObject> &reply);
    void setLoadState(LoadState state);

    QString m_path;
    QString m_listKey;
    QString m_shopName;
    int m_currentStatus = kWorking;
    int m_workingCount = 0;
    int m_restingCount = 0;
    LoadState m_loadState = LoadState::success;
    StationRowModel *m_rows[2] = {nullptr, nullptr};
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
