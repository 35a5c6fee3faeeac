#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// Declares one field of a JSON model: a public data member (initialised with the optional
// trailing arguments) plus a read-only gadget property of the same name through which QML reads
// it. An empty std::optional reads as null in QML, a nested model as a gadget, a list of models
// as an array of gadgets.
#define APP_MODEL_FIELD(Type, name, ...) \
    Q_PROPERTY(QVariant name READ name##Qml) \
public: \
    Type name{__VA_ARGS__}; \
    [[nodiscard]] QVariant name##Qml() const \
    { \
        return ::app::json::toQml(name); \
    }

namespace app {

/// Field types of the JSON models: an empty optional is a field that is null.
using OptInt = std::optional<qint64>;
using OptDouble = std::optional<double>;
using OptText = std::optional<QString>;
using OptBool = std::optional<bool>;
using OptArray = std::optional<QJsonArray>;
using OptTextList = std::optional<QStringList>;

/// Reading and writing the fields of the JSON models. An absent key and a null value read alike
/// ("no value"); a value of another JSON type than the field's also gives "no value" unless it
/// converts without loss (a whole number sent as a floating-point number for an integer, a
/// number for a floating-point field). Nothing here throws.
namespace json {

// --- single values ----------------------------------------------------------------------------

/// An integer exactly: a JSON number with no fraction inside the 64-bit range; 59.9 gives none.
std::optional<qint64> toInt(const QJsonValue &value);
/// Any JSON number cut toward zero (59.9 gives 59); a number outside the 64-bit range gives none.
std::optional<qint64> toIntTruncated(const QJsonValue &value);
/// Any JSON number.
std::optional<double> toDouble(const QJsonValue &value);
/// A JSON text only.
std::optional<QString> toText(const QJsonValue &value);
/// The text form of any non-null value: a text unchanged, a whole number as its decimal digits,
/// another number in its shortest exact form, a boolean as "true"/"false", an array or object
/// as compact JSON.
std::optional<QString> toTextOfAny(const QJsonValue &value);
/// A JSON boolean, or the numbers 0 and 1.
std::optional<bool> toBool(const QJsonValue &value);
/// The texts of an array, in order; elements that are not texts are left out.
QStringList toTextList(const QJsonArray &array);

// --- keys of an object ------------------------------------------------------------------------

std::optional<qint64> readInt(const QJsonObject &object, const char *key);
qint64 readInt(const QJsonObject &object, const char *key, qint64 fallback);
std::optional<qint64> readIntTruncated(const QJsonObject &object, const char *key);
std::optional<double> readDouble(const QJsonObject &object, const char *key);
double readDouble(const QJsonObject &object, const char *key, double fallback);
std::optional<QString> readText(const QJsonObject &object, const char *key);
QString readText(const QJsonObject &object, const char *key, const QString &fallback);
std::optional<QString> readTextOfAny(const QJsonObject &object, const char *key);
std::optional<bool> readBool(const QJsonObject &object, const char *key);
bool readBool(const QJsonObject &object, const char *key, bool fallback);
std::optional<QJsonArray> readArray(const QJsonObject &object, const char *key);
std::optional<QJsonObject> readObject(const QJsonObject &object, const char *key);
/// The texts of the array under key (see toTextList); none when the key holds no array.
std::optional<QStringList> readTextList(const QJsonObject &object, const char *key);

/// The model parsed from the object under key; none when the key holds no object.
template <class Model>
std::optional<Model> readModel(const QJsonObject &object, const char *key)
{
    if (const auto nested = readObject(object, key))
        return Model::fromJson(*nested);
    return std::nullopt;
}

/// One model per element of the array of objects under key, in order; elements that are not
/// objects are left out. None when the key holds no array.
template <class Model>
QList<Model> toModelList(const QJsonArray &array)
{
    QList<Model> models;
    models.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isObject())
            models.append(Model::fromJson(element.toObject()));
    }
    return models;
}

template <class Model>
std::optional<QList<Model>> readModelList(const QJsonObject &object, const char *key)
{
    if (const auto array = readArray(object, key))
        return toModelList<Model>(*array);
    return std::nullopt;
}

// --- writing ----------------------------------------------------------------------------------

inline QJsonValue toJsonValue(qint64 value)
{
    return QJsonValue(value);
}
inline QJsonValue toJsonValue(double value)
{
    return QJsonValue(value);
}
inline QJsonValue toJsonValue(bool value)
{
    return QJsonValue(value);
}
inline QJsonValue toJsonValue(const QString &value)
{
    return QJsonValue(value);
}
inline QJsonValue toJsonValue(const QJsonArray &value)
{
    return QJsonValue(value);
}
inline QJsonValue toJsonValue(const QStringList &value)
{
    return QJsonArray::fromStringList(value);
}

template <class Model>
QJsonValue toJsonValue(const Model &model) requires requires
{
    model.toJson();
}
{
    return model.toJson();
}

template <class Model>
QJsonValue toJsonValue(const QList<Model> &models)
{
    QJsonArray array;
    for (const Model &model : models)
        array.append(toJsonValue(model));
    return array;
}

template <class T>
QJsonValue toJsonValue(const std::optional<T> &value)
{
    return value ? toJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

/// Writes the value under key; an empty optional is written as null.
template <class T>
void write(QJsonObject &object, const char *key, const T &value)
{
    object.insert(QLatin1String(key), toJsonValue(value));
}

/// Writes the value under key only when it is present.
template <class T>
void writeIfPresent(QJsonObject &object, const char *key, const std::optional<T> &value)
{
    if (value)
        object.insert(QLatin1String(key), toJsonValue(*value));
}

// --- what QML reads ---------------------------------------------------------------------------

inline QVariant toQml(qint64 value)
{
    return QVariant::fromValue(value);
}
inline QVariant toQml(double value)
{
    return QVariant(value);
}
inline QVariant toQml(bool value)
{
    return QVariant(value);
}
inline QVariant toQml(const QString &value)
{
    return QVariant(value);
}
inline QVariant toQml(const QStringList &value)
{
    return QVariant(value);
}
inline QVariant toQml(const QJsonArray &value)
{
    return value.toVariantList();
}

template <class T>
QVariant toQml(const T &value)
{
    return QVariant::fromValue(value);
}

template <class T>
QVariant toQml(const QList<T> &values)
{
    QVariantList list;
    list.reserve(values.size());
    for (const T &value : values)
        list.append(toQml(value));
    return list;
}

template <class T>
QVariant toQml(const std::optional<T> &value)
{
    return value ? toQml(*value) : QVariant::fromValue(nullptr);
}

} // namespace json
} // namespace app
