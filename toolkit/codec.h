#pragma once

#include "toolkit_export.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace toolkit {

/// The standard message codec of the platform channels: values are written as CBOR, so the
/// sender and the receiver each own their own copy. Supported values: null (an invalid QVariant),
/// bool, 64-bit integers, doubles, text, bytes, lists and maps with text keys, nested freely.
/// Integers always come back as qint64, maps as QVariantMap, lists as QVariantList.
class TOOLKIT_EXPORT StandardCodec
{
public:
    static QByteArray encode(const QVariant &value);
    /// Decodes a message; a malformed message yields std::nullopt.
    static std::optional<QVariant> decode(const QByteArray &message);
};

/// A call of a method channel: the method name and its arguments.
struct TOOLKIT_EXPORT MethodCall
{
    QString method;
    QVariant arguments;
};

/// What a method call came back with.
struct TOOLKIT_EXPORT MethodResult
{
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    QVariant value;        ///< the result, for Success
    QString errorCode;     ///< for Error
    QString errorMessage;  ///< for Error
    QVariant errorDetails; ///< for Error

    [[nodiscard]] bool isSuccess() const { return kind == Kind::Success; }
    [[nodiscard]] bool isError() const { return kind == Kind::Error; }
    [[nodiscard]] bool isNotImplemented() const { return kind == Kind::NotImplemented; }

    static MethodResult success(const QVariant &value = {});
    static MethodResult error(const QString &code, const QString &message = {}, const QVariant &details = {});
    static MethodResult notImplemented();
};

/// Encodes method calls and their replies on top of StandardCodec. A reply is a list: [value] for
/// success, [code, message, details] for an error; an empty reply means "not implemented" (also
/// what a channel without a handler answers).
class TOOLKIT_EXPORT MethodCodec
{
public:
    static QByteArray encodeCall(const MethodCall &call);
    static std::optional<MethodCall> decodeCall(const QByteArray &message);
    static QByteArray encodeResult(const MethodResult &result);
    static MethodResult decodeResult(const QByteArray &reply);
};

} // namespace toolkit
