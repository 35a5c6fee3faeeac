/*
 * Holds the screen metrics in one process-wide object whose setters notify property bindings. Each
 * setter returns early when nothing changed, and otherwise stores the new value before it emits,
 * so a slot that reads back sees the new state. The insets are read from the environment once,
 * when instance() is first called.
 */
#include "media_data.h"

#include <QtGlobal>

namespace toolkit {

namespace {

/// A non-negative number of points from the environment; 0 when unset or not a number.
qreal insetFromEnvironment(const char *name)
{
    bool ok = false;
    const qreal value = qEnvironmentVariable(name).toDouble(&ok);
    // A negative number also gives 0: "44" yields 44, while "-5" and "abc" yield 0.
    return ok && value > 0 ? value : 0;
}

} // namespace

MediaData::MediaData()
    : m_topInset(insetFromEnvironment("BOOTVANE_SAFE_AREA_TOP"))
    , m_bottomInset(insetFromEnvironment("BOOTVANE_SAFE_AREA_BOTTOM"))
{
}

MediaData &MediaData::instance()
{
    static MediaData *data = new MediaData; // lives until the process ends
    return *data;
}

void MediaData::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    m_size = size;
    Q_EMIT sizeChanged();
}

void MediaData::setDevicePixelRatio(qreal ratio)
{
    if (qFuzzyCompare(ratio, m_devicePixelRatio))
        return;
    m_devicePixelRatio = ratio;
    Q_EMIT devicePixelRatioChanged();
}

void MediaData::setTextScaleFactor(qreal factor)
{
    if (qFuzzyCompare(factor, m_textScaleFactor))
        return;
    m_textScaleFactor = factor;
    Q_EMIT textScaleFactorChanged();
}

void MediaData::setBoldText(bool bold)
{
    if (bold == m_boldText)
        return;
    m_boldText = bold;
    Q_EMIT boldTextChanged();
}

} // namespace toolkit

namespace toolkit {

void MediaData::setSafeArea(qreal top, qreal bottom)
{
    top = qMax<qreal>(0, top);
    bottom = qMax<qreal>(0, bottom);
    // qFuzzyCompare is relative, so next to 0 even a tiny difference counts as a change; adding 1
    // to both sides keeps the comparison meaningful for zero insets.
    if (qFuzzyCompare(top + 1, m_topInset + 1) && qFuzzyCompare(bottom + 1, m_bottomInset + 1))
        return;
    m_topInset = top;
    m_bottomInset = bottom;
    Q_EMIT safeAreaChanged();
}

} // namespace toolkit
