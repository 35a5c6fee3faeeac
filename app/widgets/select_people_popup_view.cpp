/*
 * Backs a bottom sheet in which butlers are ticked, and holds the colour table for their state
 * tags. The view builds the state from a shared list; the state turns that list into rows for QML,
 * and taps come back as row indexes. Ticks are kept as shared pointers to the list's own entries,
 * so a row counts as ticked by identity, not by equal contents. Confirming copies the ticked
 * entries to values, removes the sheet's route and then runs the callback.
 */
#include "widgets/select_people_popup_view.h"

#include "pagekit/navigator.h"
#include "toolkit/media_data.h"
#include "widgets/state_tags.h"

#include <array>

namespace app {

namespace {

struct StatusTagStyle
{
    const char *text;
    QRgb color;
    QRgb background;
};

// The position in the table is the state number, so the order of the rows matters: state 2 picks
// the third one.
constexpr std::array<StatusTagStyle, 7> kStatusTags = {{
    {"休息中", 0xff767777, 0xffedeff3},
    {"工作中", 0xff00b260, 0xffe9f9e7},
    {"排队中", 0xffff2400, 0xffffede7},
    {"等待中", 0xff00a2ff, 0xffe9f9e7},
    {"配送中", 0xff0855f2, 0xffe4f2fa},
    {"返程中", 0xfffb7600, 0xfffbf0e7},
    {"派单中", 0xff00a2ff, 0xffe9f9e7},
}};
constexpr StatusTagStyle kUnknownStatus = {"", 0xff767777, 0xffe9f9e7};

// A missing, negative or too large state (7 and up) gets the fallback style with empty text, so
// callers need no range check.
const StatusTagStyle &statusStyle(std::optional<qint64> state)
{
    if (state && *state >= 0 && *state < qint64(kStatusTags.size()))
        return kStatusTags.at(std::size_t(*state));
    return kUnknownStatus;
}

} // namespace

ButlersList::ButlersList(QObject *parent)
    : QObject(parent)
{
}

void ButlersList::replace(QList<ButlersPtr> items)
{
    m_items = std::move(items);
    Q_EMIT changed();
}

void ButlersList::replace(const QList<Butlers> &butlers)
{
    // Each butler gets a newly allocated entry, so a pointer held from before the replacement
    // matches none of the new rows, even for the same person.
    QList<ButlersPtr> items;
    items.reserve(butlers.size());
    for (const Butlers &butler : butlers)
        items.append(std::make_shared<Butlers>(butler));
    replace(std::move(items));
}

SelectPeoplePopupViewState::SelectPeoplePopupViewState(SelectPeopleCallback onConfirm, ButlersList *all,
                                                       const QList<int> &preselectedIds, qreal screenHeight,
                                                       QObject *parent)
    : QObject(parent)
    , m_onConfirm(std::move(onConfirm))
    , m_all(all)
    , m_sheetHeight(kHeightRatio * screenHeight)
{
    // Walking the list rather than the ids puts the opening selection in list order: ids {7, 3}
    // over entries 3, 7 tick 3 first. Ids not in the list are ignored.
    for (const ButlersPtr &entry : entries()) {
        if (entry && entry->id && preselectedIds.contains(int(*entry->id)))
            m_selected.append(entry);
    }
    if (all)
        connect(all, &ButlersList::changed, this, &SelectPeoplePopupViewState::rowsChanged);
}

QList<ButlersPtr> SelectPeoplePopupViewState::entries() const
{
    // The list is held by a QPointer, which turns null when the list is destroyed; the picker then
    // shows no rows.
    return m_all ? m_all->items() : QList<ButlersPtr>{};
}

QVariantList SelectPeoplePopupViewState::rows() const
{
    QVariantList out;
    for (const ButlersPtr &entry : entries()) {
        // A null entry still yields a blank row, which keeps row numbers equal to the list indexes
        // that toggle() receives.
        const Butlers person = entry ? *entry : Butlers{};
        out.append(QVariantMap{
            {QStringLiteral("name"), person.name.value_or(QString())},
            {QStringLiteral("workingState"), person.workingState ? QVariant(*person.workingState) : QVariant()},
            {QStringLiteral("ticked"), m_selected.contains(entry)},
        });
    }
    return out;
}

QList<Butlers> SelectPeoplePopupViewState::selection() const
{
    QList<Butlers> out;
    for (const ButlersPtr &entry : m_selected)
        out.append(entry ? *entry : Butlers{});
    return out;
}

void SelectPeoplePopupViewState::toggle(int index)
{
    const QList<ButlersPtr> all = entries();
    if (index < 0 || index >= all.size())
        return;
    const ButlersPtr &entry = all.at(index);
    // removeOne() returns false when the entry was not ticked, and only then is it appended.
    // Unticking and ticking again therefore moves a butler to the end of the order.
    if (!m_selected.removeOne(entry))
        m_selected.append(entry);
    Q_EMIT rowsChanged();
}

void SelectPeoplePopupViewState::toggleAll()
{
    const QList<ButlersPtr> all = entries();
    const bool allTicked = m_selected.size() == all.size();
    m_selected.clear();
    if (!allTicked)
        m_selected = all;
    Q_EMIT rowsChanged();
}

void SelectPeoplePopupViewState::confirm()
{
    // The sheet (and this state) may be gone once it is closed.
    const auto onConfirm = m_onConfirm;
    const QList<Butlers> chosen = selection();
    // This sheet by its own route, never a page that was pushed over it.
    auto *view = qobject_cast<pagekit::View *>(parent());
    pagekit::Navigator::instance().removeRoute(view ? view->route() : nullptr, true);
    if (onConfirm)
        onConfirm(chosen);
}

// The state is made a child of this view because confirm() finds the route to close through its
// parent().
SelectPeoplePopupView::SelectPeoplePopupView(SelectPeopleCallback onConfirm, ButlersList *all,
                                             const QList<int> &preselectedIds)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/SelectPeoplePopupView.qml")))
    , m_state(new SelectPeoplePopupViewState(std::move(onConfirm), all, preselectedIds,
                                             toolkit::MediaData::instance().size().height(), this))
{
    keepCppOwned(m_state);
}

QVariantMap SelectPeoplePopupView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

QString StatusTag::getDisplayText(std::optional<qint64> state)
{
    return QString::fromUtf8(statusStyle(state).text);
}

QColor StatusTag::getDisplayTextColor(std::optional<qint64> state)
{
    // fromRgba() keeps the alpha byte, which the plain QColor(QRgb) constructor would ignore.
    return QColor::fromRgba(statusStyle(state).color);
}

QColor StatusTag::getDisplayBgColor(std::optional<qint64> state)
{
    return QColor::fromRgba(statusStyle(state).background);
}

StatusTagQml::StatusTagQml(QObject *parent)
    : QObject(parent)
{
}

QString StatusTagQml::text(const QVariant &state)
{
    return StatusTag::getDisplayText(wholeNumber(state));
}

QColor StatusTagQml::textColor(const QVariant &state)
{
    return StatusTag::getDisplayTextColor(wholeNumber(state));
}

QColor StatusTagQml::bgColor(const QVariant &state)
{
    return StatusTag::getDisplayBgColor(wholeNumber(state));
}

} // namespace app
