#pragma once

#include <QLoggingCategory>

namespace http {
/// What goes wrong on the wire: failures, re-sends, abandoned calls, refused redirects.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
/// Every request and reply in full (secrets masked), at debug level, which is off unless asked
/// for ("lib.http.wire.debug=true"): the app writes each exchange once in its own form.
Q_DECLARE_LOGGING_CATEGORY(lcHttpWire)
}
