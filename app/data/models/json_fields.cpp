/*
 * Turns loosely typed JSON values into optionals of exact C++ types. The to... functions hold the
 * conversion rules for a single value; the read... functions fetch a key through valueOf and pass
 * the result to them, so both apply the same rules. Overloads with a fallback wrap the optional
 * ones and replace an empty result.
 */
#include "data/models/json_fields.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace app::json {

namespace {

// 2^63: the first double above the 64-bit integer range.
constexpr double kInt64Limit = 9223372036854775808.0;

// The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does. Callers check
// this before casting, since converting an out-of-range double to an integer is undefined
// behaviour.
bool inInt64Range(double number)
{
    return number >= -kInt64Limit && number < kInt64Limit;
}

// An absent key gives an Undefined value, which fails the type tests of the converters, so the
// readers need no separate check for the key.
QJsonValue valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key));
}

} // namespace

std::optional<qint64> toInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integers parsed from JSON text are held exactly; toVariant() tells them from doubles.
    const QVariant variant = value.toVariant();
    // Taking the integer directly keeps values above 2^53 exact: 9007199254740993 would become
    // 9007199254740992 on the way through a double.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // 59.0 passes and gives 59; 59.9 differs from its truncated form and gives none.
    if (!std::isfinite(number) || std::trunc(number) != number || !inInt64Range(number))
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> toIntTruncated(const QJsonValue &value)
{
    // Exact integers are returned first so that large ones do not lose digits in the double
    // arithmetic below, which is left for fractions: -59.9 gives -59.
    if (const auto exact = toInt(value))
        return exact;
    if (!value.isDouble())
        return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || !inInt64Range(number))
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<double> toDouble(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> toText(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> toTextOfAny(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Whole numbers go through toInt so that large integers keep all their digits and 5.0
        // reads as "5" without an exponent or fraction.
        if (const auto whole = toInt(value))
            return QString::number(*whole);
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<bool> toBool(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    // 1.0 counts as 1 here, but 2, 0.5 and the text "true" give no value.
    if (const auto number = toInt(value); number && (*number == 0 || *number == 1))
        return *number == 1;
    return std::nullopt;
}

// Positions can shift: ["a", 3, "b"] gives two texts with "b" at index 1, so do not pair the
// result with another array by index.
QStringList toTextList(const QJsonArray &array)
{
    QStringList texts;
    texts.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isString())
            texts.append(element.toString());
    }
    return texts;
}

std::optional<qint64> readInt(const QJsonObject &object, const char *key)
{
    return toInt(valueOf(object, key));
}

// The fallback also replaces null and values of the wrong type: the text "12" gives the fallback,
// not 12.
qint64 readInt(const QJsonObject &object, const char *key, qint64 fallback)
{
    return readInt(object, key).value_or(fallback);
}

std::optional<qint64> readIntTruncated(const QJsonObject &object, const char *key)
{
    return toIntTruncated(valueOf(object, key));
}

std::optional<double> readDouble(const QJsonObject &object, const char *key)
{
    return toDouble(valueOf(object, key));
}

double readDouble(const QJsonObject &object, const char *key, double fallback)
{
    return readDouble(object, key).value_or(fallback);
}

std::optional<QString> readText(const QJsonObject &object, const char *key)
{
    return toText(valueOf(object, key));
}

QString readText(const QJsonObject &object, const char *key, const QString &fallback)
{
    return readText(object, key).value_or(fallback);
}

std::optional<QString> readTextOfAny(const QJsonObject &object, const char *key)
{
    return toTextOfAny(valueOf(object, key));
}

std::optional<bool> readBool(const QJsonObject &object, const char *key)
{
    return toBool(valueOf(object, key));
}

bool readBool(const QJsonObject &object, const char *key, bool fallback)
{
    return readBool(object, key).value_or(fallback);
}

std::optional<QJsonArray> readArray(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

std::optional<QJsonObject> readObject(const QJsonObject &object, const char *key)
{
    const QJsonValue value = valueOf(object, key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QStringList> readTextList(const QJsonObject &object, const char *key)
{
    // An array without texts, such as [] or [1, 2], still gives a present but empty list.
    if (const auto array = readArray(object, key))
        return toTextList(*array);
    return std::nullopt;
}

} // namespace app::json
