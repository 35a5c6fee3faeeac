/*
 * Asks the platform, over the Bluetooth method channel, whether Bluetooth LE is supported and what
 * state the adapter is in. Each query is a one-shot call whose reply becomes a plain value for the
 * caller's callback, so a failed call shows up as false or unknown and not as an error. One name
 * table serves both directions of the text conversion, and nothing is kept between calls.
 */
#include "ble/client/ble_adapter.h"

#include "ble/ble_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

#include <array>
#include <utility>

namespace plugins {

namespace {

// Both conversions search this table, so a new enum value needs a row here and a larger array
// size; without the row it reads and prints as unknown.
constexpr std::array<std::pair<BleAdapterState, const char *>, 7> kStateNames{{
    {BleAdapterState::unknown, "unknown"},
    {BleAdapterState::unavailable, "unavailable"},
    {BleAdapterState::unauthorized, "unauthorized"},
    {BleAdapterState::turningOn, "turningOn"},
    {BleAdapterState::on, "on"},
    {BleAdapterState::turningOff, "turningOff"},
    {BleAdapterState::off, "off"},
}};

toolkit::MethodChannel channel()
{
    return toolkit::MethodChannel(QString::fromLatin1(ble::kChannel),
                                  toolkit::Binding::ensureInitialized().messenger());
}

} // namespace

BleAdapterState BleAdapter::stateFromText(const QString &text)
{
    for (const auto &[state, name] : kStateNames) {
        // The match is exact: "turningOn" is found, "turningon" ends as unknown.
        if (text == QLatin1String(name))
            return state;
    }
    return BleAdapterState::unknown;
}

QString BleAdapter::stateName(BleAdapterState state)
{
    for (const auto &[candidate, name] : kStateNames) {
        if (candidate == state)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("unknown");
}

void BleAdapter::isSupported(QObject *context, std::function<void(bool supported)> done)
{
    channel().invokeMethod(QStringLiteral("isSupported"), {}, context,
                           [done = std::move(done)](const toolkit::MethodResult &result) {
                               // An empty `done` is allowed; the call is still made and its answer
                               // dropped.
                               if (done)
                                   done(result.isSuccess() && result.value.toBool());
                           });
}

void BleAdapter::adapterState(QObject *context, std::function<void(BleAdapterState state)> done)
{
    channel().invokeMethod(
        QStringLiteral("adapterState"), {}, context, [done = std::move(done)](const toolkit::MethodResult &result) {
            if (done)
                done(result.isSuccess() ? stateFromText(result.value.toString()) : BleAdapterState::unknown);
        });
}

} // namespace plugins
