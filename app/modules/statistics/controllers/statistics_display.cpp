/*
 * Turns a fixed table of live-counter sections into what the statistics tab draws. The table is
 * the single source: visibleSections filters it by the user's restriction, and sectionsForQml
 * converts the filtered result to nested maps. The two count helpers are independent of the table
 * and only format a number that may be absent. Nothing here changes after the table is built, so
 * calls may come in any order.
 */
#include "modules/statistics/controllers/statistics_display.h"

#include "app_theme.h"
#include "utils/num_display_util.h"

#include <QVariantMap>

namespace app {

namespace {

using S = OrderStatus;

// Colours are 0xAARRGGBB with full alpha; each state pairs a pale tile background with a strong
// colour for its count.
constexpr QRgb kPrimary = AppTheme::kPrimary;
constexpr QRgb kBlueTile = 0xFFE9EFFA;
constexpr QRgb kRed = 0xFFFF2400;
constexpr QRgb kRedTile = 0xFFFFEDE7;
constexpr QRgb kGreen = 0xFF00B260;
constexpr QRgb kGreenTile = 0xFFE9F9E7;
constexpr QRgb kOrange = 0xFFFB7600;
constexpr QRgb kOrangeTile = 0xFFFBF0E7;

} // namespace

const QList<LiveSection> &StatisticsDisplay::sections()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Section and tile order is screen order: the six vehicle tiles fill one row of four
    // and one of two. The last value of each section is unrestrictedOnly.
    static const QList<LiveSection> all{
        {orderGroupName::kPending,
         QStringLiteral("qrc:/assets/images/warning_icon.png"),
         {{S::innerPrepare, QStringLiteral("仓内准备"), kBlueTile, kPrimary},
          {S::pending, QStringLiteral("台面订单"), kBlueTile, kPrimary},
          {S::abnormal, QStringLiteral("配送异常"), kRedTile, kRed},
          // The board's tab of this state reads "位置异常".
          {S::addressAbnormal, QStringLiteral("定位异常"), kRedTile, kRed}},
         false},
        {orderGroupName::kVehicle,
         QStringLiteral("qrc:/assets/images/vehicle_icon.png"),
         {{S::preLoad, QStringLiteral("待取货"), kGreenTile, kGreen},
          {S::loading, QStringLiteral("待装车"), kGreenTile, kGreen},
          {S::loaded, QStringLiteral("已装车"), kGreenTile, kGreen},
          {S::arriving, QStringLiteral("在途中"), kGreenTile, kGreen},
          {S::arrived, QStringLiteral("待接力"), kOrangeTile, kOrange},
          {S::relaying, QStringLiteral("接力中"), kOrangeTile, kOrange}},
         true},
        {orderGroupName::kRider,
         QStringLiteral("qrc:/assets/images/rider_icon.png"),
         {{S::taking, QStringLiteral("待取货"), kBlueTile, kPrimary},
          {S::delivering, QStringLiteral("配送中"), kBlueTile, kPrimary}},
         false},
        {orderGroupName::kThird,
         QStringLiteral("qrc:/assets/images/third_icon.png"),
         {{S::third_pending, QStringLiteral("待接单"), kBlueTile, kPrimary},
          {S::third_assigned, QStringLiteral("已接单"), kBlueTile, kPrimary},
          {S::third_arrive_shop, QStringLiteral("已到店"), kBlueTile, kPrimary},
          {S::third_delivering, QStringLiteral("配送中"), kBlueTile, kPrimary}},
         true},
    };
    return all;
}

QList<LiveSection> StatisticsDisplay::visibleSections(bool notLimited)
{
    QList<LiveSection> shown;
    for (const LiveSection &section : sections()) {
        // A restricted user keeps the pending and rider sections, in table order; the vehicle and
        // third sections drop out.
        if (notLimited || !section.unrestrictedOnly)
            shown.append(section);
    }
    return shown;
}

QVariantList StatisticsDisplay::sectionsForQml(bool notLimited)
{
    QVariantList list;
    for (const LiveSection &section : visibleSections(notLimited)) {
        QVariantList tiles;
        for (const LiveTile &tile : section.tiles) {
            // The status travels as the enum itself, not as text, and fromRgba keeps the alpha
            // byte of the table's colours.
            tiles.append(QVariantMap{{QStringLiteral("label"), tile.label},
                                     {QStringLiteral("status"), QVariant::fromValue(tile.status)},
                                     {QStringLiteral("tileColor"), QColor::fromRgba(tile.tileColor)},
                                     {QStringLiteral("countColor"), QColor::fromRgba(tile.countColor)}});
        }
        list.append(QVariantMap{{QStringLiteral("title"), section.title},
                                {QStringLiteral("icon"), section.icon},
                                {QStringLiteral("tiles"), tiles}});
    }
    return list;
}

QString StatisticsDisplay::countText(const OptInt &count)
{
    // Presence is tested, not the value: a count of 0 goes through getDisplay, and "-" means there
    // is no count.
    return count ? NumDisplayUtil::getDisplay(*count) : QStringLiteral("-");
}

int StatisticsDisplay::countFontSize(const OptInt &count)
{
    // The absent case is tested first, so the dereference is reached only with a value: 999 gives
    // 25, 1000 gives 16, no count gives 25.
    return !count || *count <= kLargeCountMax ? kLargeCountFont : kSmallCountFont;
}

} // namespace app
