#pragma once

#include "toolkit_export.h"

#include <QObject>
#include <QSizeF>

namespace toolkit {

/// What the app root knows of the screen: logical size in points, device pixel ratio, the
/// system's text scale factor and its bold-text flag, and the safe-area insets at the top and
/// bottom of the screen (what a notch or a home indicator covers). The engine keeps the size in
/// step with the window; the text settings default to 1.0 and off and can be set (tests,
/// accessibility). A desktop window has no insets: they start at 0, or at the points given by
/// BOOTVANE_SAFE_AREA_TOP and BOOTVANE_SAFE_AREA_BOTTOM to look at phone-like layouts.
class TOOLKIT_EXPORT MediaData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(qreal width READ width NOTIFY sizeChanged)
    Q_PROPERTY(qreal height READ height NOTIFY sizeChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(qreal textScaleFactor READ textScaleFactor NOTIFY textScaleFactorChanged)
    Q_PROPERTY(bool boldText READ boldText NOTIFY boldTextChanged)
    Q_PROPERTY(qreal topInset READ topInset NOTIFY safeAreaChanged)
    Q_PROPERTY(qreal bottomInset READ bottomInset NOTIFY safeAreaChanged)
public:
    static MediaData &instance();

    [[nodiscard]] QSizeF size() const { return m_size; }
    [[nodiscard]] qreal width() const { return m_size.width(); }
    [[nodiscard]] qreal height() const { return m_size.height(); }
    [[nodiscard]] qreal devicePixelRatio() const { return m_devicePixelRatio; }
    [[nodiscard]] qreal textScaleFactor() const { return m_textScaleFactor; }
    [[nodiscard]] bool boldText() const { return m_boldText; }
    /// Safe-area insets in logical points.
    [[nodiscard]] qreal topInset() const { return m_topInset; }
    [[nodiscard]] qreal bottomInset() const { return m_bottomInset; }

    void setSize(QSizeF size);
    void setDevicePixelRatio(qreal ratio);
    void setTextScaleFactor(qreal factor);
    void setBoldText(bool bold);
    void setSafeArea(qreal top, qreal bottom);

Q_SIGNALS:
    void sizeChanged();
    void devicePixelRatioChanged();
    void textScaleFactorChanged();
    void boldTextChanged();
    void safeAreaChanged();

private:
    MediaData();
    QSizeF m_size{390, 844};
    qreal m_devicePixelRatio = 1.0;
    qreal m_textScaleFactor = 1.0;
    bool m_boldText = false;
    qreal m_topInset = 0;
    qreal m_bottomInset = 0;
};

} // namespace toolkit
