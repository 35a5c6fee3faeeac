#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The timeline beside one delivery-log entry: a dot in `color` near the top, the line above it
/// unless the entry is the first, and below it unless it is the last.
class TimelineDot : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool first READ first WRITE setFirst NOTIFY changed)
    Q_PROPERTY(bool last READ last WRITE setLast NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    /// Where the dot's centre lies from the top.
    Q_PROPERTY(qreal dotCentre READ dotCentre WRITE setDotCentre NOTIFY changed)
public:
    static constexpr qreal kDotRadius = 5;
    static constexpr qreal kLineWidth = 2;

    explicit TimelineDot(QQuickItem *parent = nullptr);

    [[nodiscard]] bool first() const { return m_first; }
    void setFirst(bool first);
    [[nodiscard]] bool last() const { return m_last; }
    void setLast(bool last);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal dotCentre() const { return m_dotCentre; }
    void setDotCentre(qreal y);

    /// Whether the line is drawn above / below the dot.
    [[nodiscard]] bool hasLineAbove() const { return !m_first; }
    [[nodiscard]] bool hasLineBelow() const { return !m_last; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    bool m_first = false;
    bool m_last = false;
    QColor m_color = QColor(0x08, 0x55, 0xF2);
    qreal m_dotCentre = 10;
};

} // namespace app
