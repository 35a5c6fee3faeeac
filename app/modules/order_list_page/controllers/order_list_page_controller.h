#pragma once

#include "data/models/json_fields.h"
#include "data/models/order_models.h"
#include "pagekit/controller.h"
#include "widgets/list_loads.h"
#include "widgets/state_container.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the order history list: the station's finished orders of one period and one
/// outcome, twenty a page, read from the arguments "period", "status", "startTime" and "endTime".
class OrderListPageController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString title READ title CONSTANT)
    /// The orders as TaskModel values.
    Q_PROPERTY(QVariantList orders READ ordersQml NOTIFY ordersChanged)
    Q_PROPERTY(int nextPage READ nextPage NOTIFY nextPageChanged)
    Q_PROPERTY(app::load_state::LoadState loadState READ loadState NOTIFY loadStateChanged)
    /// Every load of the list (page 0 or the next page), followed by its pull-to-refresh list:
    /// a load ends failed when it failed, with nothing more when its page was not full.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kListPath = QStringLiteral("/shop/order/history/list");
    static constexpr int kPageSize = 20;

    using Controller::Controller;

    [[nodiscard]] OptInt period() const { return m_period; }
    [[nodiscard]] OptInt status() const { return m_status; }
    [[nodiscard]] OptText startTime() const { return m_startTime; }
    [[nodiscard]] OptText endTime() const { return m_endTime; }
    [[nodiscard]] QList<TaskModel> orders() const { return m_orders; }
    [[nodiscard]] QVariantList ordersQml() const;
    [[nodiscard]] int nextPage() const { return m_nextPage; }
    [[nodiscard]] LoadState loadState() const { return m_loadState; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }
    /// The period text, the outcome's text and "订单", e.g. "今日超时订单".
    [[nodiscard]] QString title() const;
    [[nodiscard]] static QString titleFor(const OptInt &period, const OptInt &status, const OptText &startTime,
                                          const OptText &endTime);

    /// Loads a page: page 0 replacing the list when `isReload`, else `nextPage` appended.
    /// `isPullRefresh` false shows the loading view first; `useLoading` shows the overlay.
    /// A reply after the page was closed, or one overtaken by a newer reload, changes nothing.
    void loadOrdersWithPeriod(bool isPullRefresh = true, bool isReload = true, bool useLoading = false);

    /// Pull down and the error view's retry: reload page 0.
    Q_INVOKABLE void refresh();
    /// Pull up: the next page.
    Q_INVOKABLE void loadMore();
    /// Opens the detail of order `index`; reloads when it closes with true.
    Q_INVOKABLE void goToDetail(int index);
    Q_INVOKABLE void goSearch();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void ordersChanged();
    void nextPageChanged();
    void loadStateChanged();

protected:
    void onInit() override;
    void onReady() override;

private:
    void setLoadState(LoadState state);

    OptInt m_period;
    OptInt m_status;
    OptText m_startTime;
    OptText m_endTime;
    QList<TaskModel> m_orders;
    int m_nextPage = 0;
    LoadState m_loadState = LoadState::success;
    /// Bumped by every reload: a page of an older list is not appended to the new one.
    quint64 m_listGeneration = 0;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
