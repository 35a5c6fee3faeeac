#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QSvgRenderer;

namespace app {

/// An SVG picture drawn in one colour: the drawing's shape filled with `color`, rendered at the
/// window's device pixel ratio so it stays sharp. Give it a height; its implicit width follows
/// the drawing's proportions.
///
///   TintedSvgIcon { source: "qrc:/assets/svg/arrived.svg"; height: 16; color: label.color }
class TintedSvgIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// True when `source` is a drawing that could be read.
    Q_PROPERTY(bool valid READ valid NOTIFY sourceChanged)
public:
    explicit TintedSvgIcon(QQuickItem *parent = nullptr);
    ~TintedSvgIcon() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] bool valid() const;

    /// The drawing of `source` filled with `color`, `size` device pixels large.
    [[nodiscard]] static QImage render(QSvgRenderer &renderer, QSize size, const QColor &color);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void colorChanged();

private:
    void updateImplicitWidth();

    QUrl m_source;
    QColor m_color = Qt::black;
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace app
