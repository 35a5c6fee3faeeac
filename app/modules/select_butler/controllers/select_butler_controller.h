#pragma once

#include "modules/common/person_pick_controller.h"

namespace app {

/// Controller of the butler choice page "选择管家": the butler who carries a vehicle's order on
/// into the community.
class SelectButlerController : public PersonPickController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kButlersPath = QStringLiteral("/shop/order/assign_available_butlers");
    static inline const QString kAssignPath = QStringLiteral("/shop/order/assign_butler");

    using PersonPickController::PersonPickController;

    [[nodiscard]] QString title() const override { return QStringLiteral("选择管家"); }
    /// The shop's butlers who can take it, with the loading overlay.
    void fetchData() override;
    /// Assigns the picked butler at once (no dialog) and closes the page with true.
    void rebindButler() override;
};

} // namespace app
