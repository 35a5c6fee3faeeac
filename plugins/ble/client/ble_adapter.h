#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// States of the Bluetooth adapter, as the platform reports them.
enum class BleAdapterState { unknown, unavailable, unauthorized, turningOn, on, turningOff, off };

/// The Bluetooth LE adapter: whether the device supports Bluetooth LE and its last known state.
class BleAdapter
{
public:
    /// Reads the platform's state name; any other text is unknown.
    [[nodiscard]] static BleAdapterState stateFromText(const QString &text);
    /// The state's name ("turningOff", ...).
    [[nodiscard]] static QString stateName(BleAdapterState state);

    /// `done` gets whether Bluetooth LE is supported (false when the platform could not answer),
    /// unless `context` is gone by then.
    static void isSupported(QObject *context, std::function<void(bool supported)> done);
    /// `done` gets the adapter's last known state (unknown when the platform could not answer).
    static void adapterState(QObject *context, std::function<void(BleAdapterState state)> done);
};

} // namespace plugins
