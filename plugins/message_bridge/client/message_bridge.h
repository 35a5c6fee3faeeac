#pragma once

#include <QString>

namespace plugins {

/// The native message bridge, which receives the login identity.
class MessageBridge
{
public:
    /// Sends {uid, token} with method "setLoginInfo" on channel "message_bridge". Fire and
    /// forget: the reply, an error or a missing handler are all ignored.
    static void setLoginInfo(const QString &uid, const QString &token);
};

} // namespace plugins
