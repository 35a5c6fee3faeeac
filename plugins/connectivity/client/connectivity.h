#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// The kind of network connection the phone has right now, as the platform reports it.
enum class ConnectivityKind { wifi, ethernet, mobile, bluetooth, other, none, unknown };

/// The connectivity check: asks the platform what kind of connection the phone has.
class Connectivity
{
public:
    /// Reads the platform's answer ("wifi", "ethernet", "mobile", "bluetooth", "none",
    /// "other", "unknown"); any other text is unknown.
    [[nodiscard]] static ConnectivityKind kindFromText(const QString &text);

    /// Whether a request may go out: every kind but none (unknown counts as connected).
    [[nodiscard]] static bool isConnected(ConnectivityKind kind) { return kind != ConnectivityKind::none; }

    /// Asks the platform. `done` runs later with the kind, unless `context` is gone by then. A
    /// channel that fails or has no native half answers unknown.
    static void check(QObject *context, std::function<void(ConnectivityKind kind)> done);
};

} // namespace plugins
