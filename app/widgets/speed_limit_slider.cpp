/*
 * Keeps the selected step of a slider and derives its geometry from the screen width and the
 * number of steps. Lengths are computed on each read, so nothing is cached and the constructor's
 * connections only tell QML when to read again. Taps and drags both end in select(), which ignores
 * an unchanged index and otherwise reports the new one. The view should set the steps and the
 * initial index before calling setUp(), which takes effect once.
 */
#include "speed_limit_slider.h"

#include "pagekit/screen_adapter.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

qreal units(qreal n)
{
    return pagekit::ScreenAdapter::instance().w(n);
}

} // namespace

SpeedLimitSliderState::SpeedLimitSliderState(QObject *parent)
    : QObject(parent)
{
    const auto relayout = [this] {
        Q_EMIT layoutChanged();
        Q_EMIT barWidthChanged();
    };
    connect(&pagekit::ScreenAdapter::instance(), &pagekit::ScreenAdapter::sizeChanged, this, relayout);
    connect(this, &SpeedLimitSliderState::itemsChanged, this, relayout);
    // The bar's width depends on the selection as well as the layout, so it is notified from both.
    connect(this, &SpeedLimitSliderState::selectedIndexChanged, this, &SpeedLimitSliderState::barWidthChanged);
}

void SpeedLimitSliderState::setItems(const QList<int> &items)
{
    if (m_items == items)
        return;
    m_items = items;
    Q_EMIT itemsChanged();
}

QVariantList SpeedLimitSliderState::itemList() const
{
    QVariantList list;
    for (const int item : m_items)
        list << item;
    return list;
}

void SpeedLimitSliderState::setItemList(const QVariantList &items)
{
    QList<int> values;
    for (const QVariant &item : items)
        values << item.toInt();
    setItems(values);
}

void SpeedLimitSliderState::setInitialIndex(int index)
{
    if (m_initialIndex == index)
        return;
    m_initialIndex = index;
    Q_EMIT initialIndexChanged();
}

qreal SpeedLimitSliderState::stepWidth() const
{
    const auto n = qreal(m_items.size());
    if (n < 2)
        return 0;
    const qreal screen = pagekit::ScreenAdapter::instance().screenWidth();
    // With u = 1, a screen of 375 and 3 steps: (375 − 42 − 105) / 2 + 35 = 149. The last button
    // then spans 304 to 339 on a track 345 wide, leaving the 6 gap.
    return (screen - units(kTrackInsetUnits) - units(kButtonUnits) * n) / (n - 1) + units(kButtonUnits);
}

qreal SpeedLimitSliderState::trackWidth() const
{
    return pagekit::ScreenAdapter::instance().screenWidth() - 2 * units(kScreenMarginUnits);
}

qreal SpeedLimitSliderState::trackHeight() const
{
    return units(kButtonUnits + 2 * kEndGapUnits);
}

qreal SpeedLimitSliderState::buttonSize() const
{
    return units(kButtonUnits);
}

qreal SpeedLimitSliderState::endGap() const
{
    return units(kEndGapUnits);
}

qreal SpeedLimitSliderState::barWidth() const
{
    // Index 0 gives 43, which is 2 units past the first button's right edge at 6 + 35 = 41; each
    // further step keeps that overhang.
    return m_selectedIndex * stepWidth() + units(kBarBaseUnits);
}

qreal SpeedLimitSliderState::buttonX(int index) const
{
    return endGap() + index * stepWidth();
}

QColor SpeedLimitSliderState::buttonColor(int index, int selected)
{
    if (index == selected)
        return QColor::fromRgba(kSelectedButton);
    return QColor::fromRgba(index < selected ? kBeforeButton : kAfterButton);
}

QColor SpeedLimitSliderState::textColor(int index, int selected)
{
    if (index == selected)
        return QColor::fromRgba(kSelectedText);
    return QColor::fromRgba(index < selected ? kBeforeText : kAfterText);
}

void SpeedLimitSliderState::setUp()
{
    if (m_setUp)
        return;
    m_setUp = true;
    // Without steps the upper bound would be −1, below the lower one, which std::clamp does not
    // allow.
    const int index = m_items.isEmpty() ? 0 : std::clamp(m_initialIndex, 0, int(m_items.size()) - 1);
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    // Only the property change is notified here; selected() is kept for choices made by tap or
    // drag.
    Q_EMIT selectedIndexChanged();
}

void SpeedLimitSliderState::select(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    // The new index is stored first, so a handler of selected() already reads it from
    // selectedIndex().
    Q_EMIT selected(index);
    Q_EMIT selectedIndexChanged();
}

void SpeedLimitSliderState::tapItem(int index)
{
    if (m_items.size() < 2 || index < 0 || index >= m_items.size())
        return;
    select(index);
}

void SpeedLimitSliderState::horizontalDragStart(qreal x)
{
    m_dragStartX = x;
    // The drag is measured from the offset of the step selected at its start, so later selection
    // changes don't shift the reference.
    m_dragStartOffset = m_selectedIndex * stepWidth();
}

void SpeedLimitSliderState::horizontalDragUpdate(qreal x)
{
    const qreal step = stepWidth();
    if (step <= 0)
        return;
    // With a step of 149 and index 1 at the start, moving 70 right gives 219 / 149 ≈ 1.47 and
    // stays at 1; moving 80 gives 1.54 and selects 2.
    const auto k = qRound((m_dragStartOffset + (x - m_dragStartX)) / step);
    select(std::clamp(k, 0, int(m_items.size()) - 1));
}

} // namespace app
