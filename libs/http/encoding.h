#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace http {

/// The text a scalar value is sent as: "true"/"false" for booleans, plain decimal for numbers
/// (an integral double without a fraction or exponent), the text itself for strings. A null or
/// invalid value gives a null QString (the parameter is left out).
[[nodiscard]] QString formatValue(const QVariant &value);

/// application/x-www-form-urlencoded (also used for query strings): every byte except
/// A-Z a-z 0-9 "-" "." "_" "~" is percent-encoded (UTF-8), so "+", "&", "=" and spaces arrive
/// intact. Absent values are left out; lists repeat the key, nested maps use "key[sub]".
[[nodiscard]] QByteArray encodeForm(const QVariantMap &fields);
/// Query parameters, encoded like a form, except that a null value (nullptr) is written as the
/// bare key, without "=" and value; an invalid value is still left out.
[[nodiscard]] QByteArray encodeQuery(const QVariantMap &fields);

/// Compact JSON of a map, list or scalar.
[[nodiscard]] QByteArray encodeJson(const QVariant &value);

} // namespace http
