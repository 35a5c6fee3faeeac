#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <limits>

class QQmlEngine;
class QJSEngine;

namespace pagekit {

/// Converts sizes written in design units (a 375 × 690 point design) to the present screen:
/// a width or a text size n is n · w / 375, a radius n is n · min(w / 375, max(h, 700) / 690)
/// (split-screen mode counts the height as at least 700). It follows the toolkit's media data,
/// so every binding on its properties updates when the screen size changes.
///
/// In QML bind through the properties so that sizes follow the screen:
///   width: 100 * ScreenAdapter.scaleWidth
///   radius: 10 * ScreenAdapter.scaleRadius
///   font.pixelSize: 16 * ScreenAdapter.scaleText        // design size × w/375 × capped text scale
/// C++ code calls w(), sp() and r().
class ScreenAdapter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal screenWidth READ screenWidth NOTIFY sizeChanged)
    Q_PROPERTY(qreal screenHeight READ screenHeight NOTIFY sizeChanged)
    /// w / 375: multiply design widths and text sizes by it.
    Q_PROPERTY(qreal scaleWidth READ scaleWidth NOTIFY sizeChanged)
    /// min(w / 375, max(h, 700) / 690): multiply design radii by it.
    Q_PROPERTY(qreal scaleRadius READ scaleRadius NOTIFY sizeChanged)
    /// The text scale factor text is laid out with: the system's, capped by MaxScaleTextWidget.
    Q_PROPERTY(qreal textScaleFactor READ textScaleFactor NOTIFY textScaleFactorChanged)
    /// scaleWidth × textScaleFactor: multiply design text sizes by it to get pixel sizes.
    Q_PROPERTY(qreal scaleText READ scaleText NOTIFY scaleTextChanged)
    /// The safe-area insets of the screen in points (toolkit media data): sheets end above the
    /// bottom one.
    Q_PROPERTY(qreal topInset READ topInset NOTIFY safeAreaChanged)
    Q_PROPERTY(qreal bottomInset READ bottomInset NOTIFY safeAreaChanged)
public:
    static constexpr qreal kDesignWidth = 375.0;
    static constexpr qreal kDesignHeight = 690.0;
    static constexpr qreal kSplitScreenMinHeight = 700.0;

    /// The adapter of this process, following toolkit::MediaData::instance().
    static ScreenAdapter &instance();

    [[nodiscard]] static qreal scaleWidthFor(QSizeF screen);
    [[nodiscard]] static qreal scaleRadiusFor(QSizeF screen);

    [[nodiscard]] qreal screenWidth() const { return m_size.width(); }
    [[nodiscard]] qreal screenHeight() const { return m_size.height(); }
    [[nodiscard]] qreal scaleWidth() const { return scaleWidthFor(m_size); }
    [[nodiscard]] qreal scaleRadius() const { return scaleRadiusFor(m_size); }
    [[nodiscard]] qreal textScaleFactor() const;
    [[nodiscard]] qreal scaleText() const { return scaleWidth() * textScaleFactor(); }
    [[nodiscard]] qreal topInset() const;
    [[nodiscard]] qreal bottomInset() const;

    /// A width in design units, in points.
    Q_INVOKABLE [[nodiscard]] qreal w(qreal n) const { return n * scaleWidth(); }
    /// A text size in design units, in points (before the text scale factor).
    Q_INVOKABLE [[nodiscard]] qreal sp(qreal n) const { return n * scaleWidth(); }
    /// A radius in design units, in points.
    Q_INVOKABLE [[nodiscard]] qreal r(qreal n) const { return n * scaleRadius(); }

    /// The largest text scale factor (set by MaxScaleTextWidget); infinity means no cap.
    void setMaxTextScale(qreal maxScale);
    [[nodiscard]] qreal maxTextScale() const { return m_maxTextScale; }

Q_SIGNALS:
    void sizeChanged();
    void textScaleFactorChanged();
    void scaleTextChanged();
    void safeAreaChanged();

private:
    ScreenAdapter();
    void syncSize();
    void syncTextScale();

    QSizeF m_size;
    qreal m_maxTextScale = std::numeric_limits<qreal>::infinity();
    qreal m_textScale = 1.0;
};

/// Publishes the process's ScreenAdapter to QML as the singleton `ScreenAdapter`.
struct ScreenAdapterForeign
{
    Q_GADGET
    QML_FOREIGN(pagekit::ScreenAdapter)
    QML_NAMED_ELEMENT(ScreenAdapter)
    QML_SINGLETON
public:
    static ScreenAdapter *create(QQmlEngine *, QJSEngine *);
};

} // namespace pagekit
