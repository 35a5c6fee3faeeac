/*
 * Maps a trip status code to its label and its colour with two separate switches; a new code needs
 * a case in both, or it shows without text or in the fallback colour.
 */
#include "modules/common/trip_status.h"

namespace app {

QString TripStatus::text(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("进行中");
    case 1:
        return QStringLiteral("已完成");
    case 2:
        return QStringLiteral("已取消");
    default:
        return {};
    }
}

QString TripStatus::color(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("#0855F2");
    case 1:
        return QStringLiteral("#07B833");
    case 2:
        return QStringLiteral("#7D7E80");
    default:
        return QStringLiteral("#333333");
    }
}

} // namespace app
