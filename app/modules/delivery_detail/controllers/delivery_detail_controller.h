#pragma once

#include "pagekit/controller.h"

namespace app {

/// Controller of the DeliveryDetail page; a placeholder until the page is built: it only names the page.
class DeliveryDetailController : public pagekit::Controller
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    using Controller::Controller;
    [[nodiscard]] QString title() const { return QStringLiteral("DeliveryDetail"); }
};

} // namespace app
