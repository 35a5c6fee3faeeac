#pragma once

#include "socketio/backoff.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>

namespace socketio {

/// Time allowed for each connection attempt (WebSocket handshake and Engine.IO open packet).
inline constexpr auto kConnectTimeout = std::chrono::milliseconds(20000);
/// First reconnection delay; it doubles with every failed attempt.
inline constexpr auto kReconnectBase = std::chrono::milliseconds(1000);
/// Longest reconnection delay.
inline constexpr auto kReconnectMax = std::chrono::milliseconds(5000);
/// Each delay is moved at random by up to this share of itself, up or down.
inline constexpr double kRandomisationFactor = 0.5;

/// How a socket connects: server, namespace, handshake headers, time-outs and reconnection.
struct Options
{
    /// Scheme, host and port of the server ("http://…" or "https://…"); a path is ignored.
    QUrl baseUrl;
    /// The namespace, e.g. "/user".
    QString nsp = QStringLiteral("/");
    /// The server's handshake path.
    QString path = QStringLiteral("/socket.io");
    /// Sent as HTTP headers with the WebSocket handshake (name, value). Values are never logged.
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    /// Reconnect by itself after a lost connection or a failed attempt, without a limit.
    bool reconnection = true;
    std::chrono::milliseconds connectTimeout = kConnectTimeout;
    std::chrono::milliseconds reconnectBase = kReconnectBase;
    std::chrono::milliseconds reconnectMax = kReconnectMax;
    double randomisationFactor = kRandomisationFactor;
    /// Random source of the reconnection delays; empty: the process-wide generator.
    Backoff::RandomSource random;
};

} // namespace socketio
