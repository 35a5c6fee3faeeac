#pragma once

#include "toolkit_export.h"

#include <QObject>
#include <QSizeF>

namespace toolkit {

/// What the app root knows of the screen: logical size in points, device pixel ratio, the
/// system's text scale factor and its bold-text flag. The engine keeps the size in step with the
/// window; the text settings default to 1.0 and off and can be set (tests, accessibility).
class TOOLKIT_EXPORT MediaData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    Q_PROPERTY(qreal width READ width NOTIFY sizeChanged)
    Q_PROPERTY(qreal height READ height NOTIFY sizeChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(qreal textScaleFactor READ textScaleFactor NOTIFY textScaleFactorChanged)
    Q_PROPERTY(bool boldText READ boldText NOTIFY boldTextChanged)
public:
    static MediaData &instance();

    [[nodiscard]] QSizeF size() const { return m_size; }
    [[nodiscard]] qreal width() const { return m_size.width(); }
    [[nodiscard]] qreal height() const { return m_size.height(); }
    [[nodiscard]] qreal devicePixelRatio() const { return m_devicePixelRatio; }
    [[nodiscard]] qreal textScaleFactor() const { return m_textScaleFactor; }
    [[nodiscard]] bool boldText() const { return m_boldText; }

    void setSize(QSizeF size);
    void setDevicePixelRatio(qreal ratio);
    void setTextScaleFactor(qreal factor);
    void setBoldText(bool bold);

Q_SIGNALS:
    void sizeChanged();
    void devicePixelRatioChanged();
    void textScaleFactorChanged();
    void boldTextChanged();

private:
    MediaData() = default;
    QSizeF m_size{390, 844};
    qreal m_devicePixelRatio = 1.0;
    qreal m_textScaleFactor = 1.0;
    bool m_boldText = false;
};

} // namespace toolkit
