/*
 * Caches the toolkit's screen size and text scale, derives scale factors from them and re-emits
 * changes as its own signals for QML bindings. The insets are not cached: each read goes to the
 * media data. One instance serves both C++ and QML.
 */
#include "pagekit/screen_adapter.h"

#include "toolkit/media_data.h"

#include <QLoggingCategory>
#include <QQmlEngine>

#include <algorithm>

Q_LOGGING_CATEGORY(PageKitScreenLog, "pagekit.screen", QtInfoMsg)

namespace pagekit {

ScreenAdapter &ScreenAdapter::instance()
{
    static ScreenAdapter *adapter = new ScreenAdapter; // lives until the process ends
    return *adapter;
}

ScreenAdapter::ScreenAdapter()
{
    auto &media = toolkit::MediaData::instance();
    m_size = media.size();
    m_textScale = media.textScaleFactor();
    connect(&media, &toolkit::MediaData::sizeChanged, this, &ScreenAdapter::syncSize);
    connect(&media, &toolkit::MediaData::textScaleFactorChanged, this, &ScreenAdapter::syncTextScale);
    connect(&media, &toolkit::MediaData::safeAreaChanged, this, &ScreenAdapter::safeAreaChanged);
}

qreal ScreenAdapter::topInset() const
{
    return toolkit::MediaData::instance().topInset();
}

qreal ScreenAdapter::bottomInset() const
{
    return toolkit::MediaData::instance().bottomInset();
}

qreal ScreenAdapter::scaleWidthFor(QSizeF screen)
{
    return screen.width() / kDesignWidth;
}

qreal ScreenAdapter::scaleRadiusFor(QSizeF screen)
{
    // The smaller ratio wins, so radii don't grow with width alone. A 750 × 600 screen gives
    // min(750 / 375, 700 / 690), about 1.014 and not 2.
    return std::min(screen.width() / kDesignWidth, std::max(screen.height(), kSplitScreenMinHeight) / kDesignHeight);
}

qreal ScreenAdapter::textScaleFactor() const
{
    return std::min(m_textScale, m_maxTextScale);
}

void ScreenAdapter::syncSize()
{
    const QSizeF size = toolkit::MediaData::instance().size();
    if (size == m_size)
        return;
    m_size = size;
    qCDebug(PageKitScreenLog) << "screen size" << size;
    // scaleText is scaleWidth times the text factor, so a new size changes it too and needs both
    // signals.
    Q_EMIT sizeChanged();
    Q_EMIT scaleTextChanged();
}

void ScreenAdapter::syncTextScale()
{
    // The capped value is compared, not the raw one: with a cap of 1.2, a system change from 1.3
    // to 1.5 stays at 1.2 and emits nothing.
    const qreal before = textScaleFactor();
    m_textScale = toolkit::MediaData::instance().textScaleFactor();
    if (textScaleFactor() != before) {
        Q_EMIT textScaleFactorChanged();
        Q_EMIT scaleTextChanged();
    }
}

void ScreenAdapter::setMaxTextScale(qreal maxScale)
{
    const qreal before = textScaleFactor();
    m_maxTextScale = maxScale;
    if (textScaleFactor() != before) {
        Q_EMIT textScaleFactorChanged();
        Q_EMIT scaleTextChanged();
    }
}

ScreenAdapter *ScreenAdapterForeign::create(QQmlEngine *, QJSEngine *)
{
    ScreenAdapter *adapter = &ScreenAdapter::instance();
    // Without this the QML engine would own the singleton and delete it on shutdown, although C++
    // code still uses the process-wide instance.
    QQmlEngine::setObjectOwnership(adapter, QQmlEngine::CppOwnership);
    return adapter;
}

} // namespace pagekit
