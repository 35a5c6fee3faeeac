/*
 * Holds the scale limit, hands it to the ScreenAdapter singleton when built and on each change,
 * and works out its own capped factor from MediaData at every read.
 */
#include "pagekit/max_scale_text_widget.h"

#include "pagekit/screen_adapter.h"
#include "toolkit/media_data.h"

#include <algorithm>
#include <limits>

namespace pagekit {

MaxScaleTextWidget::MaxScaleTextWidget(QQuickItem *parent)
    : QQuickItem(parent)
{
    ScreenAdapter::instance().setMaxTextScale(m_maxScale);
    connect(&toolkit::MediaData::instance(), &toolkit::MediaData::textScaleFactorChanged, this,
            &MaxScaleTextWidget::textScaleFactorChanged);
}

MaxScaleTextWidget::~MaxScaleTextWidget()
{
    ScreenAdapter::instance().setMaxTextScale(std::numeric_limits<qreal>::infinity());
}

qreal MaxScaleTextWidget::cap(qreal systemFactor, qreal maxScale)
{
    // With maxScale 1.0, a system factor of 1.3 becomes 1.0 while 0.85 stays 0.85.
    return std::min(systemFactor, maxScale);
}

void MaxScaleTextWidget::setMaxScale(qreal maxScale)
{
    if (m_maxScale == maxScale)
        return;
    m_maxScale = maxScale;
    ScreenAdapter::instance().setMaxTextScale(maxScale);
    Q_EMIT maxScaleChanged();
    // The capped factor depends on maxScale too, so its readers are told as well.
    Q_EMIT textScaleFactorChanged();
}

qreal MaxScaleTextWidget::textScaleFactor() const
{
    return cap(toolkit::MediaData::instance().textScaleFactor(), m_maxScale);
}

} // namespace pagekit
