#pragma once

#include "data/models/json_fields.h"
#include "data/models/order_status.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantList>

namespace app {

/// One live counter tile of the statistics tab: the state it counts and opens, its label and
/// its colours.
struct LiveTile
{
    OrderStatus status;
    QString label;
    QRgb tileColor;
    QRgb countColor;
};

/// One section of the live panel: its icon and title, its tiles in reading order (laid out in
/// rows of at most kTilesPerRow), and whether only unrestricted users see it.
struct LiveSection
{
    QString title;
    QString icon;
    QList<LiveTile> tiles;
    bool unrestrictedOnly = false;
};

/// What the statistics tab shows, and how it writes its numbers.
class StatisticsDisplay
{
public:
    static constexpr int kTilesPerRow = 4;
    /// Point sizes of a tile's count: up to kLargeCountMax, and from there on.
    static constexpr int kLargeCountFont = 25;
    static constexpr int kSmallCountFont = 16;
    static constexpr qint64 kLargeCountMax = 999;
    /// The colour of an on-time rate below its target (OnTimeRateText).
    static constexpr QRgb kRateLowColor = 0xFFFF2400;

    /// The four sections in screen order.
    [[nodiscard]] static const QList<LiveSection> &sections();
    /// The sections a user sees: the restricted user only those not marked unrestrictedOnly.
    [[nodiscard]] static QList<LiveSection> visibleSections(bool notLimited);
    /// The same, as QML reads it: [{title, icon, tiles: [{label, status, tileColor, countColor}]}].
    [[nodiscard]] static QVariantList sectionsForQml(bool notLimited);

    /// A tile's count: "-" while the latest counter update lacked it, else the short form.
    [[nodiscard]] static QString countText(const OptInt &count);
    /// A tile's count font: large up to 999 (and for "-"), smaller from 1000 on.
    [[nodiscard]] static int countFontSize(const OptInt &count);
};

} // namespace app
