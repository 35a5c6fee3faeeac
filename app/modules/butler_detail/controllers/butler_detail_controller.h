#pragma once

#include "modules/common/worker_map_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The butler detail with map: the butler's position, the plan up to its first pick-up as a line
/// with numbered delivery markers and leg labels, a pick-up marker per "PICK" with the count of
/// deliveries up to the next one, the line to the first point; the sheet with the role and
/// work-type switches, the order-limit stepper and the communities entry.
class ButlerDetailController : public WorkerMapController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The user detail's "communityCount" (0 until loaded and when the server sends none).
    Q_PROPERTY(int communityCount READ communityCount NOTIFY communityCountChanged)
public:
    explicit ButlerDetailController(QObject *parent = nullptr)
        : WorkerMapController(QStringLiteral("butler"), false, parent)
    {
    }

    [[nodiscard]] const UserDetail &userDetail() const { return m_userDetail; }
    [[nodiscard]] int communityCount() const { return int(m_userDetail.communityCount.value_or(0)); }

    Q_INVOKABLE void addMaxTakeCount() { WorkerDetailController::addMaxTakeCount(); }
    Q_INVOKABLE void reduceMaxTakeCount() { WorkerDetailController::reduceMaxTakeCount(); }
    Q_INVOKABLE void switchUserType() { WorkerDetailController::switchUserType(); }
    Q_INVOKABLE void showRoleDrop() { WorkerDetailController::showRoleDrop(); }
    Q_INVOKABLE void switchRole(int userType) { WorkerDetailController::switchRole(userType); }
    /// "进入": the butler's communities with {"butler"}; its result is not used.
    Q_INVOKABLE void openCommunities();

    using WorkerDetailController::setWorker;

Q_SIGNALS:
    void communityCountChanged();

protected:
    void takeDetail(const QJsonObject &data) override;
    [[nodiscard]] bool clearsWithoutLocation() const override { return true; }
    [[nodiscard]] QString personTitle() const override;
    void drawPlan(int generation) override;
    [[nodiscard]] QPointF approachLabelAnchor() const override { return {0.5, 0.5}; }

private:
    void addOrderMarker(int generation, qsizetype index);
    void addStationMarker(int generation, qsizetype index, const QList<qsizetype> &picks);
    void addLegLabel(int generation, qsizetype k, qsizetype from);

    UserDetail m_userDetail;
};

} // namespace app
