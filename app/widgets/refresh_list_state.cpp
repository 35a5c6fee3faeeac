/*
 * Runs two state machines, one for the header and one for the footer, from drag to release to
 * result. Dragging moves an indicator between idle, pulling and armed; releasing an armed one
 * emits a request and waits for its end. That end comes from a followed load or from a direct
 * finish call, and both go through finishRefresh or finishLoad. A single-shot timer then holds the
 * result before the indicator returns to rest. While either side is working or holding a result,
 * neither can start a new pull.
 */
#include "refresh_list_state.h"

#include <utility>

Q_LOGGING_CATEGORY(RefreshListLog, "app.widgets.refresh_list")

namespace app {

namespace {

struct DefaultStyles
{
    RefreshIndicatorStyle header = RefreshIndicatorStyle::componentHeader();
    RefreshIndicatorStyle footer = RefreshIndicatorStyle::componentFooter();
};

// Built on first use, with the component styles until setDefaultStyles replaces them.
DefaultStyles &defaults()
{
    static DefaultStyles styles;
    return styles;
}

// Replaces every "%T", so a time of five past nine reads "09:05"; a message without the mark comes
// back unchanged.
QString withTime(const QString &message, const QDateTime &time)
{
    QString text = message;
    return text.replace(QStringLiteral("%T"), time.toString(RefreshListState::kTimeFormat));
}

} // namespace

RefreshListState::RefreshListState(QObject *parent)
    : QObject(parent)
    , m_header(defaults().header)
    , m_footer(defaults().footer)
    , m_lastRefreshTime(QDateTime::currentDateTime())
    , m_lastLoadTime(m_lastRefreshTime)
{
    m_headerHold.setSingleShot(true);
    m_headerHold.setInterval(kResultHold);
    connect(&m_headerHold, &QTimer::timeout, this, [this] { setHeaderState(HeaderState::Idle); });
    m_footerHold.setSingleShot(true);
    m_footerHold.setInterval(kResultHold);
    connect(&m_footerHold, &QTimer::timeout, this, [this] {
        // The state may stay "nothing more"; the footer still gives its place back.
        if (m_footerState == restingFooter())
            Q_EMIT footerStateChanged();
        else
            setFooterState(restingFooter());
    });
}

RefreshListState::~RefreshListState() = default;

void RefreshListState::setDefaultStyles(const RefreshIndicatorStyle &header, const RefreshIndicatorStyle &footer)
{
    defaults().header = header;
    defaults().footer = footer;
}

RefreshIndicatorStyle RefreshListState::defaultHeaderStyle()
{
    return defaults().header;
}

RefreshIndicatorStyle RefreshListState::defaultFooterStyle()
{
    return defaults().footer;
}

void RefreshListState::drag(qreal overscroll)
{
    // Both sides are updated on every move, so reversing direction clears the other one: drag(-30)
    // pulls the header, and a following drag(10) sets it idle and pulls the footer.
    pullHeader(overscroll < 0 ? -overscroll : 0);
    pullFooter(overscroll > 0 ? overscroll : 0);
}

void RefreshListState::pullHeader(qreal distance)
{
    // A refresh under way or a result on show is not disturbed by dragging.
    if (m_headerState != HeaderState::Idle && m_headerState != HeaderState::Pulling
        && m_headerState != HeaderState::Armed)
        return;
    if (distance <= 0 || !m_refreshEnabled || busy())
        setHeaderState(HeaderState::Idle);
    else
        setHeaderState(distance >= m_header.triggerDistance ? HeaderState::Armed : HeaderState::Pulling);
}

void RefreshListState::pullFooter(qreal distance)
{
    // NoMore also returns here, so a footer with nothing more to load cannot become armed.
    if (m_footerState != FooterState::Idle && m_footerState != FooterState::Pulling
        && m_footerState != FooterState::Armed)
        return;
    if (distance <= 0 || !m_loadMoreEnabled || busy())
        setFooterState(FooterState::Idle);
    else
        setFooterState(distance >= m_footer.triggerDistance ? FooterState::Armed : FooterState::Pulling);
}

void RefreshListState::release()
{
    if (m_headerState == HeaderState::Armed) {
        setHeaderState(HeaderState::Refreshing);
        qCDebug(RefreshListLog) << "refresh requested";
        // Taken before the signal, because a handler may start its load while the signal is being
        // sent.
        const int before = m_loads ? m_loads->latest(m_loadKey) : 0;
        Q_EMIT refreshRequested();
        // The handler may already have called finishRefresh, in which case there is nothing left
        // to wait for. Without a ListLoads object the header stays in Refreshing until the page
        // ends it.
        if (m_loads && m_headerState == HeaderState::Refreshing) {
            m_refreshLoad = loadStartedSince(before);
            if (!m_refreshLoad)
                finishRefresh(true); // nothing to wait for
        }
    } else if (m_headerState == HeaderState::Pulling) {
        setHeaderState(HeaderState::Idle);
    }
    if (m_footerState == FooterState::Armed) {
        setFooterState(FooterState::Loading);
        qCDebug(RefreshListLog) << "load more requested";
        // Same sequence as for the refresh: note the latest load, send the request, then wait for
        // the load it started.
        const int before = m_loads ? m_loads->latest(m_loadKey) : 0;
        Q_EMIT loadMoreRequested();
        if (m_loads && m_footerState == FooterState::Loading) {
            m_moreLoad = loadStartedSince(before);
            if (!m_moreLoad)
                finishLoad(m_noMore, true);
        }
    } else if (m_footerState == FooterState::Pulling) {
        setFooterState(FooterState::Idle);
    }
}

// Compares the latest load number with the one noted before the request: 3 before and 4 after
// returns 4, while 3 and 3 returns 0. A load started after the handlers have returned is therefore
// not seen.
int RefreshListState::loadStartedSince(int before) const
{
    const int latest = m_loads ? m_loads->latest(m_loadKey) : 0;
    return latest != before ? latest : 0;
}

void RefreshListState::onLoadEnded(int load, int list, bool reload, bool ok, bool noMore)
{
    if (list != m_loadKey)
        return;
    // A later load of the list replaces what the awaited one would have shown: it ends the wait.
    if (m_refreshLoad && load >= m_refreshLoad) {
        m_refreshLoad = 0;
        qCDebug(RefreshListLog) << "refresh ended with load" << load << (ok ? "done" : "failed");
        finishRefresh(ok);
    }
    if (m_moreLoad && load >= m_moreLoad) {
        m_moreLoad = 0;
        qCDebug(RefreshListLog) << "load more ended with load" << load << (ok ? "done" : "failed");
        // When a reload ends the wait, its noMore flag is not applied to the footer.
        finishLoad(noMore && !reload, ok);
    }
    // The list was loaded again from its first page: the footer may load further pages again.
    if (reload && ok)
        resetFooter();
}

// Ignored unless a refresh is running, so repeated or late calls change nothing. A failure keeps
// the last refresh time and the footer's "nothing more" state.
void RefreshListState::finishRefresh(bool success)
{
    if (m_headerState != HeaderState::Refreshing)
        return;
    if (success) {
        m_lastRefreshTime = QDateTime::currentDateTime();
        Q_EMIT lastRefreshTimeChanged();
        resetFooter();
    }
    setHeaderState(success ? HeaderState::Done : HeaderState::Failed);
    m_headerHold.start();
}

void RefreshListState::finishLoad(bool noMore, bool success)
{
    if (m_footerState != FooterState::Loading)
        return;
    if (success) {
        m_lastLoadTime = QDateTime::currentDateTime();
        Q_EMIT lastLoadTimeChanged();
    }
    // A failed load clears the flag, so the user can pull again to retry.
    m_noMore = success && noMore;
    // Started before the state change, because footerHeld reads the timer and is announced by
    // footerStateChanged.
    m_footerHold.start();
    setFooterState(!success ? FooterState::Failed : m_noMore ? FooterState::NoMore : FooterState::Done);
}

void RefreshListState::resetFooter()
{
    m_noMore = false;
    // While the hold timer runs, the text stays on show; its timeout then finds m_noMore cleared
    // and sets the footer idle.
    if (m_footerState == FooterState::NoMore && !m_footerHold.isActive())
        setFooterState(FooterState::Idle);
}

void RefreshListState::setRefreshEnabled(bool enabled)
{
    if (m_refreshEnabled == enabled)
        return;
    m_refreshEnabled = enabled;
    Q_EMIT refreshEnabledChanged();
    // Ends a pull in progress; a refresh already running goes on to its result.
    if (!enabled)
        pullHeader(0);
}

void RefreshListState::setLoads(ListLoads *loads)
{
    if (m_loads == loads)
        return;
    disconnect(m_loadsConnection);
    m_loads = loads;
    // Loads counted by another object cannot be followed here.
    if (std::exchange(m_refreshLoad, 0))
        finishRefresh(true);
    if (std::exchange(m_moreLoad, 0))
        finishLoad(false, true);
    if (loads)
        m_loadsConnection = connect(loads, &ListLoads::ended, this, &RefreshListState::onLoadEnded);
    Q_EMIT loadsChanged();
}

void RefreshListState::setLoadKey(int key)
{
    if (m_loadKey == key)
        return;
    m_loadKey = key;
    Q_EMIT loadKeyChanged();
}

void RefreshListState::setLoadMoreEnabled(bool enabled)
{
    if (m_loadMoreEnabled == enabled)
        return;
    m_loadMoreEnabled = enabled;
    Q_EMIT loadMoreEnabledChanged();
    if (!enabled)
        pullFooter(0);
}

QString RefreshListState::headerText() const
{
    switch (m_headerState) {
    case HeaderState::Idle:
    case HeaderState::Pulling:
        return m_header.pullingText;
    case HeaderState::Armed:
        return m_header.readyText;
    case HeaderState::Refreshing:
        return m_header.processingText;
    case HeaderState::Done:
        return m_header.processedText;
    case HeaderState::Failed:
        return m_header.failedText;
    }
    return {};
}

QString RefreshListState::headerMessage() const
{
    return withTime(m_header.messageText, m_lastRefreshTime);
}

bool RefreshListState::headerHeld() const
{
    return m_headerState == HeaderState::Refreshing || m_headerState == HeaderState::Done
           || m_headerState == HeaderState::Failed;
}

QString RefreshListState::footerText() const
{
    switch (m_footerState) {
    case FooterState::Idle:
    case FooterState::Pulling:
        return m_footer.pullingText;
    case FooterState::Armed:
        return m_footer.readyText;
    case FooterState::Loading:
        return m_footer.processingText;
    case FooterState::Done:
        return m_footer.processedText;
    case FooterState::Failed:
        return m_footer.failedText;
    case FooterState::NoMore:
        return m_footer.noMoreText;
    }
    return {};
}

QString RefreshListState::footerMessage() const
{
    return withTime(m_footer.messageText, m_lastLoadTime);
}

// NoMore is held only while the timer runs; afterwards the footer can still show its text without
// keeping its place.
bool RefreshListState::footerHeld() const
{
    return m_footerState == FooterState::Loading || m_footerHold.isActive();
}

void RefreshListState::setHeaderState(HeaderState state)
{
    if (m_headerState == state)
        return;
    m_headerState = state;
    Q_EMIT headerStateChanged();
}

void RefreshListState::setFooterState(FooterState state)
{
    if (m_footerState == state)
        return;
    m_footerState = state;
    Q_EMIT footerStateChanged();
}

// Covers the result hold as well as the work itself, so a new pull is possible only once both
// indicators have let go.
bool RefreshListState::busy() const
{
    return headerHeld() || footerHeld();
}

// The state the footer returns to after a result, depending on whether the last load reported an
// end.
RefreshListState::FooterState RefreshListState::restingFooter() const
{
    return m_noMore ? FooterState::NoMore : FooterState::Idle;
}

} // namespace app
