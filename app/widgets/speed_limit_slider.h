#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The state of the speed-step slider (the view is SpeedLimitSlider.qml): a track across the
/// screen with one round button per step, a bar reaching just past the selected one, and the
/// selection changed by a tap on a button or a horizontal drag anywhere on the track. Each change
/// of the selection is reported once through selected(index), while it is being set.
///
/// Lengths follow the screen: with n steps the buttons (35 design units) sit a step width
/// S = (screen width − 42u − 35u·n) / (n − 1) + 35u apart, 6u in from either end of a track
/// screen width − 30u wide. With fewer than two steps there is nothing to choose: the single
/// button is drawn and nothing is reported.
class SpeedLimitSliderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The step values, in order (whole numbers). Set by the view.
    Q_PROPERTY(QVariantList items READ itemList WRITE setItemList NOTIFY itemsChanged)
    /// The step selected at first show. Set by the view; later changes are not taken over.
    Q_PROPERTY(int initialIndex READ initialIndex WRITE setInitialIndex NOTIFY initialIndexChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    /// Centre-to-centre distance of the buttons, points (0 with fewer than two steps).
    Q_PROPERTY(qreal stepWidth READ stepWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal trackWidth READ trackWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal trackHeight READ trackHeight NOTIFY layoutChanged)
    Q_PROPERTY(qreal buttonSize READ buttonSize NOTIFY layoutChanged)
    /// Gap between either end of the track and the outer buttons.
    Q_PROPERTY(qreal endGap READ endGap NOTIFY layoutChanged)
    /// Width of the blue bar: selected index × S + 43u.
    Q_PROPERTY(qreal barWidth READ barWidth NOTIFY barWidthChanged)
    Q_PROPERTY(QColor trackColor READ trackColor CONSTANT)
    Q_PROPERTY(QColor barColor READ barColor CONSTANT)
public:
    static constexpr qreal kButtonUnits = 35;
    static constexpr qreal kEndGapUnits = 6;
    /// What the buttons leave of the screen width besides themselves: 2 × 15u margins, 2 × 6u gaps.
    static constexpr qreal kTrackInsetUnits = 42;
    static constexpr qreal kScreenMarginUnits = 15;
    /// The bar reaches this far past the selected button's left edge at index 0.
    static constexpr qreal kBarBaseUnits = 43;
    static constexpr QRgb kSelectedButton = 0xFF0687FF;
    static constexpr QRgb kSelectedText = 0xFFFFFFFF;
    static constexpr QRgb kBeforeButton = 0xFF0855F2;
    static constexpr QRgb kBeforeText = 0xFF7EA7FC;
    static constexpr QRgb kAfterButton = 0xFFBDCDE7;
    static constexpr QRgb kAfterText = 0xFF103684;
    static constexpr QRgb kTrackColor = 0xFFDDE6F5;
    static constexpr QRgb kBarColor = 0xFF0855F2;

    explicit SpeedLimitSliderState(QObject *parent = nullptr);

    [[nodiscard]] QList<int> items() const { return m_items; }
    void setItems(const QList<int> &items);
    [[nodiscard]] QVariantList itemList() const;
    void setItemList(const QVariantList &items);
    [[nodiscard]] int initialIndex() const { return m_initialIndex; }
    void setInitialIndex(int index);
    [[nodiscard]] int selectedIndex() const { return m_selectedIndex; }

    [[nodiscard]] qreal stepWidth() const;
    [[nodiscard]] qreal trackWidth() const;
    [[nodiscard]] qreal trackHeight() const;
    [[nodiscard]] qreal buttonSize() const;
    [[nodiscard]] qreal endGap() const;
    [[nodiscard]] qreal barWidth() const;
    [[nodiscard]] QColor trackColor() const { return QColor::fromRgba(kTrackColor); }
    [[nodiscard]] QColor barColor() const { return QColor::fromRgba(kBarColor); }

    /// Left edge of button `index` in the track.
    Q_INVOKABLE [[nodiscard]] qreal buttonX(int index) const;
    /// Button and text colours of button `index` while `selected` is chosen.
    Q_INVOKABLE [[nodiscard]] static QColor buttonColor(int index, int selected);
    Q_INVOKABLE [[nodiscard]] static QColor textColor(int index, int selected);

    /// First show: the selection starts at initialIndex (within the steps). Later calls do nothing.
    Q_INVOKABLE void setUp();
    /// A tap on button `index`.
    Q_INVOKABLE void tapItem(int index);
    /// A horizontal drag starts at `x` in the track's coordinates.
    Q_INVOKABLE void horizontalDragStart(qreal x);
    /// The drag is at `x`: the selection follows the finger by whole steps.
    Q_INVOKABLE void horizontalDragUpdate(qreal x);

Q_SIGNALS:
    void itemsChanged();
    void initialIndexChanged();
    void selectedIndexChanged();
    void layoutChanged();
    void barWidthChanged();
    /// The selection changed to `index`, by a tap or a drag.
    void selected(int index);

private:
    void select(int index);

    QList<int> m_items;
    int m_initialIndex = 0;
    int m_selectedIndex = 0;
    qreal m_dragStartX = 0;
    qreal m_dragStartOffset = 0;
    bool m_setUp = false;
};

} // namespace app
