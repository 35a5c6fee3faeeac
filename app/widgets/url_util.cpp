/*
 * Turns phone numbers, map points and web addresses into links and hands them to the platform's
 * URL launcher. Calls and navigation first go through a dialog or sheet, while outside addresses
 * must pass a check of their scheme. All three paths end in launchIfPossible(), which asks whether
 * a link can be opened before opening it and otherwise runs the caller's fallback.
 */
#include "url_util.h"

#include "env/app_settings.h"
#include "url_launcher/client/url_launcher.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>

Q_LOGGING_CATEGORY(UrlUtilLog, "app.url_util")

namespace app {

namespace {

/// Continuations of the launcher live as long as the process: nothing page-bound waits on them.
QObject *launchContext()
{
    return QCoreApplication::instance();
}

/// Opens `url` when something can; otherwise runs `onCannot`.
void launchIfPossible(const QString &url, std::function<void()> onCannot)
{
    // The fallback covers only a negative answer to canLaunch. When launch itself fails after a
    // positive answer, the failure is logged and onCannot does not run.
    plugins::UrlLauncher::canLaunch(url, launchContext(), [url, onCannot](bool can) {
        if (!can) {
            if (onCannot)
                onCannot();
            return;
        }
        // Only the scheme is kept for the warning, so a failed call logs "tel" and not the number.
        plugins::UrlLauncher::launch(url, launchContext(), [scheme = QUrl(url).scheme()](bool opened) {
            if (!opened)
                qCWarning(UrlUtilLog) << "the platform did not open the" << scheme << "link";
        });
    });
}

} // namespace

void UrlUtil::callWithNum(const QString &name, const QString &number)
{
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.content = QStringLiteral("打给") + name;
    // The number is captured by value, since the confirmation can come after callWithNum() has
    // returned and its reference argument is gone.
    options.onConfirm = [number] {
        const QUrl url = telUrl(number);
        if (url.isEmpty()) {
            qCWarning(UrlUtilLog) << "no number to dial";
            return;
        }
        // The phone number stays out of the log.
        launchIfPossible(url.toString(QUrl::FullyEncoded),
                         [] { qCWarning(UrlUtilLog) << "Could not launch a tel: URL"; });
    };
    DialogUtil::showDialog(std::move(options));
}

bool UrlUtil::isOpenableOutsideUrl(const QString &url)
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it. Text
    // without a scheme, such as "shop/page", parses as a relative URL and is refused by the next
    // test.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !parsed.host().isEmpty();
    return AppSettings::storeSchemeAllowList().contains(scheme, Qt::CaseInsensitive);
}

void UrlUtil::openOutsideUrl(const QString &url)
{
    if (!isOpenableOutsideUrl(url)) {
        qCWarning(UrlUtilLog) << "link ignored: not an address the app opens";
        return;
    }
    launchIfPossible(url, [url] { qCWarning(UrlUtilLog) << "Could not launch" << url; });
}

void UrlUtil::openNav(double latitude, double longitude)
{
    // The coordinates are copied into the callback because the choice of map arrives later. The
    // notice appears when the launcher reports that nothing can open the chosen map's link.
    DialogUtil::showMapSheetWith([latitude, longitude](MapType type) {
        launchIfPossible(navigationUrl(type, latitude, longitude), [] {
            DialogOptions notice;
            notice.title = QStringLiteral("提示");
            notice.content = QStringLiteral("未安装该地图");
            DialogUtil::showDialog(std::move(notice));
        });
    });
}

QString UrlUtil::dialableNumber(const QString &number)
{
    QString dialable;
    dialable.reserve(number.size());
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        // Code units are compared directly because QChar::isDigit() would also accept digits of
        // other scripts. "+1 (23) 4#" becomes "+1234#".
        if ((u >= u'0' && u <= u'9') || u == u'+' || u == u'*' || u == u'#')
            dialable.append(c);
    }
    return dialable;
}

QUrl UrlUtil::telUrl(const QString &number)
{
    const QString dialable = dialableNumber(number);
    if (dialable.isEmpty())
        return {};
    // "#" would start a fragment: it is written escaped, as tel: URLs require.
    QString text = QStringLiteral("tel:") + dialable;
    text.replace(QLatin1Char('#'), QStringLiteral("%23"));
    return QUrl(text, QUrl::StrictMode);
}

QString UrlUtil::navigationUrl(MapType type, double latitude, double longitude)
{
    const QString lat = decimalText(latitude);
    const QString lng = decimalText(longitude);
    // Any type other than amap falls through to the second link. Both links take their coordinates
    // from decimalText(), so a value close to zero does not turn into exponent notation inside the
    // query.
    if (type == MapType::amap) {
        return QStringLiteral("amapuri://openFeature?featureName=OnRideNavi&rideType=elebike"
                              "&sourceApplication=vantorel&lat=")
               + lat + QStringLiteral("&lon=") + lng + QStringLiteral("&dev=0");
    }
    return QStringLiteral("baidumap://map/direction?destination=") + lat + QLatin1Char(',') + lng
           + QStringLiteral("&coord_type=gcj02&title=aaaaaaa&content=aaaaaaa&mode=riding"
                            "&src=ios.baidu.openAPIdemo");
}

QString UrlUtil::decimalText(double value)
{
    // Infinity and NaN have no decimal digits, so they take Qt's own text and skip the ".0" rule
    // below.
    if (!std::isfinite(value))
        return QString::number(value);
    // Shortest round-trip digits in fixed notation: at most 309 digits before the point and 1074
    // after it.
    std::array<char, 1100> buffer{};
    // std::to_chars ignores the locale, so the separator is a point everywhere. It writes no
    // terminating null, which is why the text length is taken from the returned end pointer.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace app
