/*
 * Turns loosely typed QML values into typed arguments for UIUtil and CommonUtil, and turns the
 * style structs that come back into maps and lists QML can read. State codes pass through
 * wholeNumber, so null, fractions and strings reach the tables as no value; open-status codes take
 * a second step through powerState. The methods are static and keep no state here, so this code
 * needs no order of calls.
 */
#include "widgets/state_tags.h"

#include "utils/common_util.h"
#include "utils/ui_util.h"

#include <QUrl>

#include <cmath>

namespace app {

std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // The bound lies just under 2^53, up to which a double holds each whole number exactly, so
        // the cast neither overflows nor rounds: 3.0 gives 3, while 3.5, NaN, infinity and 1e16
        // give none.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

namespace {

// None has two sources: a value that is not a whole number, and a code for which the lookup
// returns no status. Callers treat both alike.
std::optional<VehicleStatus> powerState(const QVariant &openStatus)
{
    const std::optional<qint64> code = wholeNumber(openStatus);
    return code ? vehicleStatusFromOpenStatus(*code) : std::nullopt;
}

QVariantMap tagMap(const TagStyle &style)
{
    // The status, lock, power and control tags share these three keys; the status and power tags
    // add their own afterwards.
    return {{QStringLiteral("text"), style.text},
            {QStringLiteral("color"), style.color},
            {QStringLiteral("background"), style.background}};
}

} // namespace

UIUtilQml::UIUtilQml(QObject *parent)
    : QObject(parent)
{
}

QString UIUtilQml::getWorkStateText(const QVariant &state)
{
    return UIUtil::getWorkStateText(wholeNumber(state));
}

QColor UIUtilQml::getDisplayTextColor(const QVariant &state)
{
    return UIUtil::getDisplayTextColor(wholeNumber(state));
}

qreal UIUtilQml::getScaleWithMaxSize(qreal size)
{
    return UIUtil::getScaleWithMaxSize(size);
}

QColor UIUtilQml::getDisplayBgColor(const QVariant &state)
{
    return UIUtil::getDisplayBgColor(wholeNumber(state));
}

bool UIUtilQml::showsWorkCounter(const QVariant &workingStateTime)
{
    return UIUtil::showsWorkCounter(wholeNumber(workingStateTime));
}

QVariantMap UIUtilQml::getWorkType(bool isPartTime)
{
    const WorkTypeStyle style = UIUtil::getWorkType(isPartTime);
    return {{QStringLiteral("text"), style.text},
            {QStringLiteral("top"), style.top},
            {QStringLiteral("bottom"), style.bottom}};
}

QVariantMap UIUtilQml::getStatusTag(const QVariant &state)
{
    const std::optional<VehicleStateTagStyle> style = UIUtil::getStatusTag(wholeNumber(state));
    // The empty map tells QML there is no tag; the style may be dereferenced only after this
    // check.
    if (!style)
        return {};
    QVariantMap map = tagMap(style->tag);
    map.insert(QStringLiteral("icon"), QUrl(QStringLiteral("qrc:/") + style->icon));
    map.insert(QStringLiteral("iconSize"), style->iconSize);
    return map;
}

QVariantMap UIUtilQml::getLockTag(const QVariant &locked)
{
    std::optional<bool> flag;
    // Only a real bool counts: the number 1 or the string "true" leaves the flag empty, which is
    // passed on as no value, not as false.
    if (locked.isValid() && !locked.isNull() && locked.typeId() == QMetaType::Bool)
        flag = locked.toBool();
    return tagMap(UIUtil::getLockTag(flag));
}

QStringList UIUtilQml::getTextsWithOpenStatus(const QVariant &openStatus)
{
    const std::optional<VehicleStatus> status = powerState(openStatus);
    return status ? UIUtil::getTextsWithOpenStatus(*status) : QStringList();
}

QVariantList UIUtilQml::getColorsWithOpenStatus(const QVariant &openStatus)
{
    QVariantList colors;
    if (const std::optional<VehicleStatus> status = powerState(openStatus)) {
        for (const QColor &color : UIUtil::getColorsWithOpenStatus(*status))
            colors.append(color);
    }
    return colors;
}

QVariantMap UIUtilQml::getPowerTag(const QVariant &openStatus)
{
    const std::optional<VehicleStatus> status = powerState(openStatus);
    if (!status)
        return {};
    const PowerTagStyle style = UIUtil::getPowerTag(*status);
    QVariantMap map = tagMap(style.tag);
    map.insert(QStringLiteral("blink"), style.blinks);
    return map;
}

QVariantMap UIUtilQml::getBleControlTag(bool supported)
{
    return tagMap(UIUtil::getBleControlTag(supported));
}

qreal UIUtilQml::currentScreenWidth()
{
    return UIUtil::currentScreenWidth();
}

namespace {

/// The text of a server's value as a Text shows it: a string or a number; "" for anything else.
QString serverTextOf(const QVariant &text)
{
    const auto type = text.typeId();
    // Other types are turned away before toString, which would otherwise show a bool as "true".
    if (type != QMetaType::QString && type != QMetaType::Int && type != QMetaType::LongLong
        && type != QMetaType::Double)
        return {};
    return text.toString();
}

} // namespace

QString UIUtilQml::oneLine(const QVariant &text)
{
    return CommonUtil::oneLine(serverTextOf(text));
}

QString UIUtilQml::paragraph(const QVariant &text)
{
    return CommonUtil::paragraph(serverTextOf(text));
}

QString UIUtilQml::limitCharacters(const QString &text, int max)
{
    return CommonUtil::limitCharacters(text, max);
}

} // namespace app
