#pragma once

#include "pagekit/controller.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// Controller of the "/home" page, which nothing in the app opens; it holds nothing.
class HomeController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    using Controller::Controller;
};

} // namespace app
