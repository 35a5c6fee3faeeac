#pragma once

#include "widgets/dialog_util.h"

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(UrlUtilLog)

namespace app {

/// Hands a phone number to the dialler and a destination to an installed map app, each after
/// asking the user.
class UrlUtil
{
public:
    UrlUtil() = delete;

    /// Asks "打给<name>" and, on "确认", dials `number` when something can open "tel:" URLs.
    /// A number without dialable characters dials nothing.
    static void callWithNum(const QString &name, const QString &number);
    /// Asks which map app to use and opens its riding navigation to the point (GCJ-02); an app
    /// that is not installed gets the notice "未安装该地图". The chooser stays open.
    static void openNav(double latitude, double longitude);

    /// Whether an address that came from the network may be opened: http or https with a host,
    /// or a store scheme on the settings' allow-list.
    [[nodiscard]] static bool isOpenableOutsideUrl(const QString &url);
    /// Opens an address from the network (a store page, the questionnaire) when it is allowed
    /// and something can open it; anything else is logged ("Could not launch") and ignored.
    static void openOutsideUrl(const QString &url);

    /// The dialable characters of `number` (ASCII digits, "+", "*" and "#"), in order.
    [[nodiscard]] static QString dialableNumber(const QString &number);
    /// "tel:" with the dialable characters of `number` ("#" escaped as "%23"); an empty URL when
    /// nothing dialable is left.
    [[nodiscard]] static QUrl telUrl(const QString &number);
    /// The riding-navigation link of the map app `type` to the point.
    [[nodiscard]] static QString navigationUrl(MapType type, double latitude, double longitude);
    /// The shortest decimal text that reads back as `value`, never with an exponent, with ".0"
    /// on whole numbers: 39.9 → "39.9", 116 → "116.0", 1e-7 → "0.0000001".
    [[nodiscard]] static QString decimalText(double value);
};

} // namespace app
