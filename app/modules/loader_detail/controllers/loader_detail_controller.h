#pragma once

#include "modules/common/worker_detail_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The loader detail: the loader the list passed under "loader", with a phone button and the
/// role switch. It loads nothing.
class LoaderDetailController : public WorkerDetailController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit LoaderDetailController(QObject *parent = nullptr)
        : WorkerDetailController(QStringLiteral("loader"), false, parent)
    {
    }

    Q_INVOKABLE void showRoleDrop() { WorkerDetailController::showRoleDrop(); }
    Q_INVOKABLE void switchRole(int userType) { WorkerDetailController::switchRole(userType); }

    using WorkerDetailController::setWorker;
};

} // namespace app
