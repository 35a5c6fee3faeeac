#pragma once

#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// The stream of links that other apps opened this app with.
class IncomingLinks
{
public:
    /// Starts listening: every link opened from now on (and any that arrived before anyone
    /// listened, such as a cold-start link) reaches `onLink` while the returned subscription and
    /// `context` both live.
    [[nodiscard]] static toolkit::EventSubscription listen(QObject *context,
                                                           std::function<void(const QString &link)> onLink);
};

} // namespace plugins
