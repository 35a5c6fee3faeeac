#pragma once

#include "data/models/vehicle_models.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

/// A tag's text in its text-and-border colour on its background.
struct TagStyle
{
    QString text;
    QColor color;
    QColor background;
    friend bool operator==(const TagStyle &, const TagStyle &) = default;
};

/// The vehicle state tag: the tag plus its icon ("assets/svg/...") drawn `iconSize` square.
struct VehicleStateTagStyle
{
    TagStyle tag;
    QString icon;
    int iconSize = 0;
    friend bool operator==(const VehicleStateTagStyle &, const VehicleStateTagStyle &) = default;
};

/// The employment tag: white text on a vertical gradient from `top` to `bottom`.
struct WorkTypeStyle
{
    QString text;
    QColor top;
    QColor bottom;
    friend bool operator==(const WorkTypeStyle &, const WorkTypeStyle &) = default;
};

/// The power tag: its tag, and whether its text blinks (while the vehicle is switching).
struct PowerTagStyle
{
    TagStyle tag;
    bool blinks = false;
    friend bool operator==(const PowerTagStyle &, const PowerTagStyle &) = default;
};

/// The app's shared answers about sizes, state tags and marker pictures. Static only.
///
/// Sizing: scales sizes drawn for the 375-point-wide design to the present screen, with a cap:
/// unlike the screen-size adapter, getRealSize never enlarges by more than 20 % and
/// getScaleWithMaxSize never enlarges at all. The screen width is read once, at the first use,
/// and kept for the life of the process (it does not follow rotation).
///
/// Tags: the texts and colours of the working-state, employment, vehicle-state, lock, power and
/// Bluetooth-control tags; the QML components of app/widgets draw them (UIUtil in QML).
///
/// Markers: numbered map-marker pictures as PNG bytes, drawn at a given device pixel ratio.
class UIUtil
{
public:
    static constexpr double kDesignWidth = 375.0;
    static constexpr double kMaxRealRatio = 1.2;
    static constexpr double kMaxScaleRatio = 1.0;
    static constexpr int kDefaultMarkerSize = 30;

    /// `size` scaled by min(w / 375, 1.2).
    [[nodiscard]] static double getRealSize(double size);
    /// `size` scaled by min(w / 375, 1.0).
    [[nodiscard]] static double getScaleWithMaxSize(double size);

    /// The latched logical screen width (reads and latches it on first use).
    [[nodiscard]] static double screenWidth();
    /// Forgets the latched width, so the next use reads the screen again (tests).
    static void resetScreenWidthForTesting();
    /// The logical screen width now (not latched): the width of the empty-list placeholder.
    [[nodiscard]] static double currentScreenWidth();

    // --- working state of a person or vehicle (0-6; anything else or none: no text, grey) -------

    [[nodiscard]] static QString getWorkStateText(std::optional<qint64> state);
    /// Text, border and counter colour.
    [[nodiscard]] static QColor getDisplayTextColor(std::optional<qint64> state);
    [[nodiscard]] static QColor getDisplayBgColor(std::optional<qint64> state);
    /// Whether the working-state tag shows the time spent in the state: a start time present
    /// and not 0.
    [[nodiscard]] static bool showsWorkCounter(std::optional<qint64> workingStateTime);

    /// "兼职" (part time) or "全职".
    [[nodiscard]] static WorkTypeStyle getWorkType(bool isPartTime);

    /// The vehicle-manager pages' state tag: 1, 4 and 5 only; none for any other state.
    [[nodiscard]] static std::optional<VehicleStateTagStyle> getStatusTag(std::optional<qint64> state);

    /// "关" (locked) or "开". A lock of unknown state reads open, never closed.
    [[nodiscard]] static TagStyle getLockTag(std::optional<bool> locked);

    /// [state text, action text] of a power state.
    [[nodiscard]] static QStringList getTextsWithOpenStatus(VehicleStatus status);
    /// [text and border colour, background] of a power state.
    [[nodiscard]] static QList<QColor> getColorsWithOpenStatus(VehicleStatus status);
    /// The power tag: the state text, blinking while it contains "中".
    [[nodiscard]] static PowerTagStyle getPowerTag(VehicleStatus status);

    /// "推荐使用" when Bluetooth LE control is supported, else "本车不支持".
    [[nodiscard]] static TagStyle getBleControlTag(bool supported);

    // --- numbered map markers ----------------------------------------------------------------

    /// The primary screen's device pixel ratio (1 without a screen).
    [[nodiscard]] static qreal devicePixelRatio();

    /// The bundled picture `asset` ("assets/..."), decoded ⌊size·r⌋ pixels wide, its height
    /// following its proportions; the first frame. Null when the asset cannot be read.
    [[nodiscard]] static QImage getImage(const QString &asset, int size, qreal r = devicePixelRatio());

    /// A ⌊size·r⌋ square marker: `asset` at the origin with `number` written on it in `color`
    /// (weight 600, 14·r pixels), as PNG bytes. Empty when the asset cannot be read.
    [[nodiscard]] static QByteArray generate(const QString &asset, const QColor &color, int number,
                                             int size = kDefaultMarkerSize, qreal r = devicePixelRatio());
    /// Where generate() puts the number's box, in device pixels.
    [[nodiscard]] static QPointF markerTextOrigin(int number, int size, qreal r);

private:
    static std::optional<double> s_screenWidth;
};

} // namespace app
