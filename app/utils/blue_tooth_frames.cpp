// The receiving end of the Bluetooth link: which state frames reach the codec and the panel.
// Kept apart from the link's connection logic so it builds on its own (the fuzz target).
#include "utils/blue_tooth_util.h"

#include <QDebug>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(BlueToothFramesLog, "app.ble.frames")

namespace app {

void BlueToothUtil::setOnData(QObject *owner, DataCallback callback)
{
    s_onData = {owner, owner != nullptr, std::move(callback)};
}

bool BlueToothUtil::equalLists(const QList<quint8> &a, const QList<quint8> &b)
{
    return a == b;
}

void BlueToothUtil::onDataInner(const QList<quint8> &frame)
{
    if (equalLists(frame, lastData) || frame.size() != 8)
        return;
    lastData = frame;
    try {
        if (!ControlUtil::checkData(frame))
            return;
        ControlUtil::decodeState(frame);
        if (s_onData.callback && (!s_onData.owned || s_onData.owner))
            s_onData.callback(frame);
    } catch (const std::exception &e) {
        qCDebug(BlueToothFramesLog) << "state frame not handled:" << e.what();
    } catch (...) {
        qCDebug(BlueToothFramesLog) << "state frame not handled";
    }
}

} // namespace app
