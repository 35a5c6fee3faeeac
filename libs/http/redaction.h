#pragma once

#include "http/headers.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace http {

/// What a secret value is replaced with in logs.
inline constexpr char kRedacted[] = "***";

/// Whether values under `key` are secrets ("token", "code", "bizId", "pwd", "password"; any case).
/// A form key such as "user[token]" counts by its innermost name.
[[nodiscard]] bool isSecretKey(QStringView key);

/// A copy of a map or list with the values of secret keys replaced, at any depth.
[[nodiscard]] QVariant redactValue(const QVariant &value);

/// Header fields with secret values replaced, as one line "name: value, ...".
[[nodiscard]] QString redactHeaders(const Headers &headers);

/// The URL as text with the values of secret query parameters replaced.
[[nodiscard]] QString redactUrl(const QUrl &url);

/// A form-encoded text ("a=1&token=x") with secret values replaced.
[[nodiscard]] QByteArray redactForm(const QByteArray &encoded);

/// A body for the log: JSON and form bodies with secrets replaced; any other body by its size.
[[nodiscard]] QString redactBody(const QByteArray &body, const QByteArray &contentType);

/// `text` for a log line: at most `limit` characters (never half of one), followed by
/// "… (N characters)" with its whole length when it was longer; as it is with a limit of 0.
[[nodiscard]] QString cutForLog(const QString &text, qsizetype limit);

/// How a log line shows a value: each text cut after `textLimit` characters (0: whole), saying
/// how long it was, and the line stopped after about `lineLimit` characters (0: no limit) with
/// "…", followed by " (N bytes in all)" when `wholeBytes` gives the size of what it shows (e.g. a
/// reply's body). A text that would run past the line's end is cut there like a long text. Both
/// limits are applied while the line is written, so a value of huge texts or of millions of
/// values costs what the line costs, not what converting or copying the value would.
struct LogCut
{
    qsizetype textLimit = 0;
    qsizetype lineLimit = 0;
    qsizetype wholeBytes = -1; ///< below 0: not said
};

/// `value` as compact JSON for a log line, the values of secret keys replaced at any depth (as
/// redactValue), cut as `cut` says.
[[nodiscard]] QString loggedValue(const QJsonValue &value, const LogCut &cut);

/// A reply for a log line, cut as `cut` says. `data` (the parsed body, a map or list) with the
/// values of secret keys replaced at any depth, except that the envelope's own "code", "status"
/// and "msg" at the top level stay readable (a reply's "code" is its outcome, not an SMS code),
/// so a log shows why a call failed. A body that is not JSON: a form with its secrets replaced,
/// anything else by its size.
[[nodiscard]] QString loggedReply(const QJsonValue &data, const QByteArray &body, const QByteArray &contentType,
                                  const LogCut &cut);

/// Free text (e.g. an error message quoting a URL) with secret "key=value" pairs replaced.
[[nodiscard]] QString redactText(const QString &text);

} // namespace http
