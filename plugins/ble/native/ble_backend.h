#pragma once

#include "toolkit/codec.h"

#include <QString>
#include <QVariantMap>

#include <functional>

/// What answers the Bluetooth LE channel: QtBluetooth on a real adapter, or the station
/// simulator's Bluetooth air. Both speak the channel's methods and events (ble_channel.h).
class BleBackend
{
public:
    using Reply = std::function<void(const toolkit::MethodResult &result)>;
    using Emit = std::function<void(const QVariantMap &event)>;

    virtual ~BleBackend() = default;
    /// Answers one channel method; `reply` runs exactly once, maybe later.
    virtual void handle(const QString &method, const QVariantMap &arguments, Reply reply) = 0;
    /// Where events go.
    void setEmitter(Emit emit) { m_emit = std::move(emit); }

protected:
    void emitEvent(const QVariantMap &event) const
    {
        if (m_emit)
            m_emit(event);
    }
    static toolkit::MethodResult failure(const QString &message);

private:
    Emit m_emit;
};
