/*
 * Turns QVariant values into the bytes of a form body, a query string or a JSON text. The form and
 * query encoders walk their map in key order and append to one buffer through appendField, which
 * recurses into maps and lists and passes scalars to formatValue. JSON takes a separate path
 * through Qt's own JSON classes, so the number formatting here does not apply to it.
 */
#include "http/encoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QUrl>

#include <cmath>

namespace http {

namespace {

// Doubles up to 2^53 hold every integer exactly; beyond that the decimal text would invent digits.
constexpr double kLargestExactInteger = 9007199254740992.0;

// Tests the type, not the content: a null QString is still a valid string variant, so it counts as
// present and is sent as "key=".
bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.metaType().id() == QMetaType::Nullptr;
}

bool isNull(const QVariant &value)
{
    return value.isValid() && value.metaType().id() == QMetaType::Nullptr;
}

QString formatDouble(double value)
{
    // The finite and range checks also protect the cast, which is undefined for infinity, NaN or
    // values beyond qint64. So 3.0 gives "3" and -0.0 gives "0", while 0.1 takes the shortest text
    // that reads back as the same double.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kLargestExactInteger)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void appendField(QByteArray &out, const QString &key, const QVariant &value, bool bareNull = false)
{
    // Has to come before the isAbsent test, which would drop the null. The recursive calls below
    // leave bareNull at false, so a null inside a map or list is left out even in a query.
    if (bareNull && isNull(value)) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        return;
    }
    if (isAbsent(value))
        return;
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // The brackets become part of the key and are percent-encoded with it: {"a": {"b": 1}} is
        // written as "a%5Bb%5D=1".
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            appendField(out, key + u'[' + it.key() + u']', it.value());
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        // The list [1, 2] under "id" gives "id=1&id=2"; an empty list writes nothing at all.
        for (const QVariant &item : list)
            appendField(out, key, item);
        return;
    }
    default:
        break;
    }
    // The separator depends on what has been written, not on the field's position, so skipped
    // fields leave no stray "&".
    if (!out.isEmpty())
        out += '&';
    out += QUrl::toPercentEncoding(key);
    out += '=';
    out += QUrl::toPercentEncoding(formatValue(value));
}

} // namespace

QString formatValue(const QVariant &value)
{
    if (isAbsent(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return formatDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    // Unsigned types are converted apart from the signed ones because a quint64 can exceed the
    // largest qint64.
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QByteArray encodeForm(const QVariantMap &fields)
{
    QByteArray out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        appendField(out, it.key(), it.value());
    return out;
}

QByteArray encodeQuery(const QVariantMap &fields)
{
    QByteArray out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        appendField(out, it.key(), it.value(), true);
    return out;
}

QByteArray encodeJson(const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap it in an array and strip the brackets.
    QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or array at its top level, hence the detour: 7 becomes
    // "[7]", and cutting one byte from each end leaves "7". An invalid variant comes out as
    // "null".
    return text.mid(1, text.size() - 2);
}

} // namespace http
