#pragma once

#include "modules/common/person_pick_controller.h"

namespace app {

/// Controller of the rider reassignment page "改派骑手": another rider at work takes the order,
/// with a re-dispatch reason, as on the riders tab of the dispatch page.
class DispatcherSelectController : public PersonPickController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kRidersPath = QStringLiteral("/shop/riders");

    using PersonPickController::PersonPickController;

    [[nodiscard]] QString title() const override { return QStringLiteral("改派骑手"); }
    /// The riders at work ("status" 1), without the loading overlay.
    void fetchData() override;
    /// The reason sheet, the confirm dialog, then the assignment; on success the sheet and the
    /// page close with true.
    void rebindButler() override;
};

} // namespace app
