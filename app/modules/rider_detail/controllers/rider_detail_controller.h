#pragma once

#include "modules/common/worker_detail_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The rider detail without map: the rider the list passed under "rider", shown as rows of
/// settings with the dispatch panel, both limit steppers, the work-type and role switches and
/// the end of dispatch. It loads nothing.
class RiderDetailController : public WorkerDetailController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit RiderDetailController(QObject *parent = nullptr)
        : WorkerDetailController(QStringLiteral("rider"), true, parent)
    {
    }

    Q_INVOKABLE void addMaxTakeCount() { WorkerDetailController::addMaxTakeCount(); }
    Q_INVOKABLE void reduceMaxTakeCount() { WorkerDetailController::reduceMaxTakeCount(); }
    Q_INVOKABLE void addMaxTransferCount() { WorkerDetailController::addMaxTransferCount(); }
    Q_INVOKABLE void reduceTransferCount() { WorkerDetailController::reduceTransferCount(); }
    Q_INVOKABLE void switchUserType() { WorkerDetailController::switchUserType(); }
    Q_INVOKABLE void showRoleDrop() { WorkerDetailController::showRoleDrop(); }
    Q_INVOKABLE void switchRole(int userType) { WorkerDetailController::switchRole(userType); }
    Q_INVOKABLE void finishDispatch() { WorkerDetailController::finishDispatch(); }

    using WorkerDetailController::setWorker;
};

} // namespace app
