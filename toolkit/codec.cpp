/*
 * Turns variants into CBOR bytes and back, and builds method calls and their results on top of
 * that. Two recursive converters do the work, one for each direction, and are written so that
 * their type mappings mirror each other where CBOR permits. Calls travel as a map and results as a
 * list whose length tells success from error, while zero bytes stand for "not implemented".
 * Malformed input comes back as an empty optional or an error result, not as an exception.
 */
#include "codec.h"

#include "logging.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>

namespace toolkit {

namespace {

QCborValue toCbor(const QVariant &value)
{
    // A variant that has a type but holds no value is also written as null, so its type does not
    // survive the trip.
    if (!value.isValid() || value.isNull())
        return QCborValue(QCborValue::Null);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QCborValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    // A QStringList shares the list branch and so comes back as a QVariantList of strings.
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QCborArray array;
        for (const QVariant &item : value.toList())
            array.append(toCbor(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QCborMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), toCbor(it.value()));
        return map;
    }
    case QMetaType::QVariantHash: {
        QCborMap map;
        const QVariantHash source = value.toHash();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), toCbor(it.value()));
        return map;
    }
    default:
        break;
    }
    // This has to follow the switch, because numbers convert to text as well and would lose their
    // type. A QUrl, for instance, is sent as its text and comes back as a QString.
    if (value.canConvert<QString>())
        return QCborValue(value.toString());
    qCWarning(ChannelLog) << "codec: value of type" << value.typeName() << "sent as null";
    return QCborValue(QCborValue::Null);
}

QVariant fromCbor(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant::fromValue<qint64>(value.toInteger());
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::True:
        return QVariant(true);
    case QCborValue::False:
        return QVariant(false);
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    case QCborValue::Array: {
        QVariantList list;
        const QCborArray array = value.toArray();
        list.reserve(array.size());
        for (const QCborValue &item : array)
            list.append(fromCbor(item));
        return list;
    }
    case QCborValue::Map: {
        QVariantMap map;
        const QCborMap source = value.toMap();
        // Keys of other types are turned into text, so the integer key 1 becomes "1". If two keys
        // end up with the same text, the later entry replaces the earlier one.
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key().toVariant().toString(), fromCbor(it.value()));
        return map;
    }
    // Null ends here and becomes an invalid QVariant, the counterpart of what toCbor writes for
    // one. Kinds without a case above, such as undefined, give the same result.
    default:
        return {};
    }
}

} // namespace

QByteArray StandardCodec::encode(const QVariant &value)
{
    return toCbor(value).toCbor();
}

std::optional<QVariant> StandardCodec::decode(const QByteArray &message)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(message, &error);
    if (error.error != QCborError::NoError)
        return std::nullopt;
    return fromCbor(value);
}

MethodResult MethodResult::success(const QVariant &value)
{
    MethodResult result;
    result.kind = Kind::Success;
    result.value = value;
    return result;
}

MethodResult MethodResult::error(const QString &code, const QString &message, const QVariant &details)
{
    MethodResult result;
    result.kind = Kind::Error;
    result.errorCode = code;
    result.errorMessage = message;
    result.errorDetails = details;
    return result;
}

MethodResult MethodResult::notImplemented()
{
    // A default-constructed result already has the kind NotImplemented.
    return {};
}

QByteArray MethodCodec::encodeCall(const MethodCall &call)
{
    return StandardCodec::encode(
        QVariantMap{{QStringLiteral("method"), call.method}, {QStringLiteral("args"), call.arguments}});
}

std::optional<MethodCall> MethodCodec::decodeCall(const QByteArray &message)
{
    const auto decoded = StandardCodec::decode(message);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = decoded->toMap();
    const QVariant method = map.value(QStringLiteral("method"));
    // A missing method yields an invalid variant and is rejected here too. Missing arguments are
    // accepted and arrive as an invalid QVariant, just like arguments sent as null.
    if (method.typeId() != QMetaType::QString)
        return std::nullopt;
    return MethodCall{method.toString(), map.value(QStringLiteral("args"))};
}

QByteArray MethodCodec::encodeResult(const MethodResult &result)
{
    switch (result.kind) {
    case MethodResult::Kind::Success:
        // The wrapping list keeps each value unambiguous. A null result becomes [null], which is
        // not empty, and a result that is itself a list of three becomes [[a, b, c]], whose outer
        // length is still 1.
        return StandardCodec::encode(QVariantList{result.value});
    case MethodResult::Kind::Error:
        // All three entries are written even when the message or details are unset, because
        // decodeResult recognises an error by the length 3.
        return StandardCodec::encode(QVariantList{result.errorCode, result.errorMessage, result.errorDetails});
    case MethodResult::Kind::NotImplemented:
        break;
    }
    return {};
}

MethodResult MethodCodec::decodeResult(const QByteArray &reply)
{
    // This must come before decoding: empty input is not valid CBOR, so "not implemented" would
    // otherwise be reported as "bad-reply".
    if (reply.isEmpty())
        return MethodResult::notImplemented();
    const auto decoded = StandardCodec::decode(reply);
    if (!decoded || decoded->typeId() != QMetaType::QVariantList)
        return MethodResult::error(QStringLiteral("bad-reply"), QStringLiteral("malformed reply"));
    const QVariantList list = decoded->toList();
    if (list.size() == 1)
        return MethodResult::success(list.at(0));
    if (list.size() == 3)
        return MethodResult::error(list.at(0).toString(), list.at(1).toString(), list.at(2));
    return MethodResult::error(QStringLiteral("bad-reply"), QStringLiteral("malformed reply"));
}

} // namespace toolkit
