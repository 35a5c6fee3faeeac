#pragma once

#include "example/counter_controller.h"
#include "pagekit/view.h"

/// Registers the example page's controller lazily for the named route.
class CounterBinding : public pagekit::LazyBinding<CounterController>
{
};
