#pragma once

#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace pagekit {

/// Wraps the app's pages and overlays and caps the text scale they are laid out with: the
/// factor is the smaller of the system's and `maxScale`, and the system's bold-text setting
/// never reaches the app. The capped factor is published through ScreenAdapter.textScaleFactor
/// (and scaleText), which every text size of the pages and the overlays multiplies by.
class MaxScaleTextWidget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal maxScale READ maxScale WRITE setMaxScale NOTIFY maxScaleChanged)
    /// min(system text scale, maxScale).
    Q_PROPERTY(qreal textScaleFactor READ textScaleFactor NOTIFY textScaleFactorChanged)
    /// Always false: bold text is switched off for everything inside.
    Q_PROPERTY(bool boldText READ boldText CONSTANT)
public:
    explicit MaxScaleTextWidget(QQuickItem *parent = nullptr);
    ~MaxScaleTextWidget() override;

    /// The capped factor for a system factor.
    [[nodiscard]] static qreal cap(qreal systemFactor, qreal maxScale);

    [[nodiscard]] qreal maxScale() const { return m_maxScale; }
    void setMaxScale(qreal maxScale);
    [[nodiscard]] qreal textScaleFactor() const;
    [[nodiscard]] bool boldText() const { return false; }

Q_SIGNALS:
    void maxScaleChanged();
    void textScaleFactorChanged();

private:
    qreal m_maxScale = 1.0;
};

} // namespace pagekit
