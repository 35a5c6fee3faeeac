#pragma once

#include "list_loads.h"
#include "refresh_indicator_style.h"

#include <QColor>
#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(RefreshListLog)

namespace app {

/// What a pull-to-refresh list shows above and below its rows: the header's pull / release /
/// refreshing / result cycle, the footer's pull / release / loading / result / nothing-more
/// cycle, and the texts and colours of both. RefreshListView.qml feeds it the list's overscroll
/// while the user drags and lays the indicators out from it; the page answers refreshRequested
/// and loadMoreRequested, and the work ends with the load it started when the page gives its
/// `loads` (ListLoads), else when the page calls finishRefresh / finishLoad.
class RefreshListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Both enums have an Idle: QML names them as RefreshListState.HeaderState.Idle and so on.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    /// Pulling down past the top starts a refresh. Set by the view.
    Q_PROPERTY(bool refreshEnabled READ refreshEnabled WRITE setRefreshEnabled NOTIFY refreshEnabledChanged)
    /// Pulling up past the end loads more. Set by the view.
    Q_PROPERTY(bool loadMoreEnabled READ loadMoreEnabled WRITE setLoadMoreEnabled NOTIFY loadMoreEnabledChanged)
    /// The page's loads: a refresh or a load-more ends when the load it started has ended (see
    /// ListLoads). Null: the page ends them with finishRefresh / finishLoad. Set by the view.
    Q_PROPERTY(app::ListLoads *loads READ loads WRITE setLoads NOTIFY loadsChanged)
    /// Which list of `loads` this one shows. Set by the view.
    Q_PROPERTY(int loadKey READ loadKey WRITE setLoadKey NOTIFY loadKeyChanged)

    Q_PROPERTY(app::RefreshListState::HeaderState headerState READ headerState NOTIFY headerStateChanged)
    /// The header has something to show (it is pulled, busy or showing a result).
    Q_PROPERTY(bool headerShown READ headerShown NOTIFY headerStateChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY headerStateChanged)
    /// The header's info line, with the time of the last successful refresh.
    Q_PROPERTY(QString headerMessage READ headerMessage NOTIFY lastRefreshTimeChanged)
    Q_PROPERTY(bool headerMessageVisible READ headerMessageVisible CONSTANT)
    Q_PROPERTY(QColor headerTextColor READ headerTextColor CONSTANT)
    Q_PROPERTY(QColor headerMessageColor READ headerMessageColor CONSTANT)
    /// Height of the header while it holds its place (refreshing and showing the result), points.
    Q_PROPERTY(qreal headerExtent READ headerExtent CONSTANT)
    /// The header keeps its extent above the first row.
    Q_PROPERTY(bool headerHeld READ headerHeld NOTIFY headerStateChanged)

    Q_PROPERTY(app::RefreshListState::FooterState footerState READ footerState NOTIFY footerStateChanged)
    /// The footer has something to show (it is pulled, busy, showing a result or "nothing more").
    Q_PROPERTY(bool footerShown READ footerShown NOTIFY footerStateChanged)
    Q_PROPERTY(QString footerText READ footerText NOTIFY footerStateChanged)
    Q_PROPERTY(QString footerMessage READ footerMessage NOTIFY lastLoadTimeChanged)
    Q_PROPERTY(bool footerMessageVisible READ footerMessageVisible CONSTANT)
    Q_PROPERTY(QColor footerTextColor READ footerTextColor CONSTANT)
    Q_PROPERTY(QColor footerMessageColor READ footerMessageColor CONSTANT)
    Q_PROPERTY(qreal footerExtent READ footerExtent CONSTANT)
    /// The footer keeps its extent below the last row.
    Q_PROPERTY(bool footerHeld READ footerHeld NOTIFY footerStateChanged)

    Q_PROPERTY(QDateTime lastRefreshTime READ lastRefreshTime NOTIFY lastRefreshTimeChanged)

public:
    enum class HeaderState {
        Idle,       ///< not pulled
        Pulling,    ///< pulled less than the trigger distance
        Armed,      ///< pulled past the trigger distance: letting go refreshes
        Refreshing, ///< refreshRequested was sent, waiting for finishRefresh
        Done,       ///< showing the success text for a moment
        Failed,     ///< showing the failure text for a moment
    };
    Q_ENUM(HeaderState)

    enum class FooterState {
        Idle,
        Pulling,
        Armed,
        Loading, ///< loadMoreRequested was sent, waiting for finishLoad
        Done,
        Failed,
        NoMore, ///< nothing more to load: pulling up shows so and requests nothing
    };
    Q_ENUM(FooterState)

    /// How long the result text stays before the indicator gives its place back.
    static constexpr auto kResultHold = std::chrono::milliseconds(1000);
    /// How the header's and footer's info lines write the time.
    static inline const QString kTimeFormat = QStringLiteral("HH:mm");

    explicit RefreshListState(QObject *parent = nullptr);
    ~RefreshListState() override;

    /// Makes `header` and `footer` the styles of every list built from now on.
    static void setDefaultStyles(const RefreshIndicatorStyle &header, const RefreshIndicatorStyle &footer);
    [[nodiscard]] static RefreshIndicatorStyle defaultHeaderStyle();
    [[nodiscard]] static RefreshIndicatorStyle defaultFooterStyle();

    /// The list moved past its bounds while the user drags it: a negative `overscroll` pulls the
    /// header down by that many points, a positive one pulls the footer up.
    Q_INVOKABLE void drag(qreal overscroll);
    /// The user let go: an armed indicator starts its work, any other pull ends.
    Q_INVOKABLE void release();
    /// Ends a refresh: shows the result for kResultHold, then the header gives its place back.
    /// A successful refresh also lets the footer load again after "nothing more".
    Q_INVOKABLE void finishRefresh(bool success = true);
    /// Ends a load: `noMore` says that there is nothing more to load.
    Q_INVOKABLE void finishLoad(bool noMore = false, bool success = true);
    /// Lets the footer load again (the list was reloaded from its first page).
    Q_INVOKABLE void resetFooter();

    [[nodiscard]] bool refreshEnabled() const { return m_refreshEnabled; }
    void setRefreshEnabled(bool enabled);
    [[nodiscard]] bool loadMoreEnabled() const { return m_loadMoreEnabled; }
    void setLoadMoreEnabled(bool enabled);
    [[nodiscard]] ListLoads *loads() const { return m_loads; }
    void setLoads(ListLoads *loads);
    [[nodiscard]] int loadKey() const { return m_loadKey; }
    void setLoadKey(int key);

    [[nodiscard]] HeaderState headerState() const { return m_headerState; }
    [[nodiscard]] bool headerShown() const { return m_headerState != HeaderState::Idle; }
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] QString headerMessage() const;
    [[nodiscard]] bool headerMessageVisible() const { return m_header.showMessage; }
    [[nodiscard]] QColor headerTextColor() const { return m_header.textColor; }
    [[nodiscard]] QColor headerMessageColor() const { return m_header.messageColor; }
    [[nodiscard]] qreal headerExtent() const { return m_header.extent; }
    [[nodiscard]] qreal headerTriggerDistance() const { return m_header.triggerDistance; }
    [[nodiscard]] bool headerHeld() const;

    [[nodiscard]] FooterState footerState() const { return m_footerState; }
    [[nodiscard]] bool footerShown() const { return m_footerState != FooterState::Idle; }
    [[nodiscard]] QString footerText() const;
    [[nodiscard]] QString footerMessage() const;
    [[nodiscard]] bool footerMessageVisible() const { return m_footer.showMessage; }
    [[nodiscard]] QColor footerTextColor() const { return m_footer.textColor; }
    [[nodiscard]] QColor footerMessageColor() const { return m_footer.messageColor; }
    [[nodiscard]] qreal footerExtent() const { return m_footer.extent; }
    [[nodiscard]] qreal footerTriggerDistance() const { return m_footer.triggerDistance; }
    [[nodiscard]] bool footerHeld() const;

    [[nodiscard]] QDateTime lastRefreshTime() const { return m_lastRefreshTime; }
    [[nodiscard]] QDateTime lastLoadTime() const { return m_lastLoadTime; }
    /// Nothing more to load until a refresh or resetFooter.
    [[nodiscard]] bool noMore() const { return m_noMore; }

Q_SIGNALS:
    void refreshEnabledChanged();
    void loadMoreEnabledChanged();
    void loadsChanged();
    void loadKeyChanged();
    void headerStateChanged();
    void footerStateChanged();
    void lastRefreshTimeChanged();
    void lastLoadTimeChanged();
    /// The user pulled the list down past the trigger distance and let go.
    void refreshRequested();
    /// The user pulled the list up past the trigger distance and let go.
    void loadMoreRequested();

private:
    void setHeaderState(HeaderState state);
    void setFooterState(FooterState state);
    [[nodiscard]] bool busy() const;
    [[nodiscard]] FooterState restingFooter() const;
    void pullHeader(qreal distance);
    void pullFooter(qreal distance);
    /// The number of the load that the signal just sent started, 0 when it started none.
    [[nodiscard]] int loadStartedSince(int before) const;
    void onLoadEnded(int load, int list, bool reload, bool ok, bool noMore);

    RefreshIndicatorStyle m_header;
    RefreshIndicatorStyle m_footer;
    bool m_refreshEnabled = true;
    bool m_loadMoreEnabled = true;
    QPointer<ListLoads> m_loads;
    QMetaObject::Connection m_loadsConnection;
    int m_loadKey = 0;
    /// The loads the running refresh and load-more wait for (0: none).
    int m_refreshLoad = 0;
    int m_moreLoad = 0;
    HeaderState m_headerState = HeaderState::Idle;
    FooterState m_footerState = FooterState::Idle;
    bool m_noMore = false;
    QDateTime m_lastRefreshTime;
    QDateTime m_lastLoadTime;
    QTimer m_headerHold;
    QTimer m_footerHold;
};

} // namespace app
