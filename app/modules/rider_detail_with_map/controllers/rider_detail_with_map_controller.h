#pragma once

#include "modules/common/worker_map_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The rider detail with map: the rider's position, the whole plan as a line with a numbered
/// marker per point (station pick-ups show the station icon and keep their number unshown) and a
/// distance label per leg, the line to the first point; the dispatch panel; the sheet with both
/// limit steppers, the work-type and role switches; the forced log-off in the app bar.
class RiderDetailWithMapController : public WorkerMapController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    explicit RiderDetailWithMapController(QObject *parent = nullptr)
        : WorkerMapController(QStringLiteral("rider"), true, parent)
    {
    }

    Q_INVOKABLE void addMaxTakeCount() { WorkerDetailController::addMaxTakeCount(); }
    Q_INVOKABLE void reduceMaxTakeCount() { WorkerDetailController::reduceMaxTakeCount(); }
    Q_INVOKABLE void addMaxTransferCount() { WorkerDetailController::addMaxTransferCount(); }
    Q_INVOKABLE void reduceTransferCount() { WorkerDetailController::reduceTransferCount(); }
    Q_INVOKABLE void switchUserType() { WorkerDetailController::switchUserType(); }
    Q_INVOKABLE void showRoleDrop() { WorkerDetailController::showRoleDrop(); }
    Q_INVOKABLE void switchRole(int userType) { WorkerDetailController::switchRole(userType); }
    Q_INVOKABLE void offlineRider() { WorkerDetailController::offlineRider(); }
    Q_INVOKABLE void finishDispatch() { WorkerDetailController::finishDispatch(); }

    using WorkerDetailController::setWorker;

protected:
    void riderOffline() override { fetchDetail(); }
    [[nodiscard]] bool clearsWithoutLocation() const override { return false; }
    void drawPlan(int generation) override;
    [[nodiscard]] QPointF approachLabelAnchor() const override { return {0.5, 1.0}; }

private:
    /// The marker of point n (from 1).
    void addPlanMarker(int generation, int n);
    /// The label of the leg from point n to point n + 1, when there is one.
    void addLegLabel(int generation, int n);
};

} // namespace app
