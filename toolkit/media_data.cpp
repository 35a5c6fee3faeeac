#include "media_data.h"

namespace toolkit {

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
