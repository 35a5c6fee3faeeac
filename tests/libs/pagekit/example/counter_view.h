#pragma once

#include "example/counter_controller.h"
#include "pagekit/view.h"

/// The example page: creates and registers its controller and shows CounterView.qml with it.
class CounterView : public pagekit::PageView<CounterController>
{
    Q_OBJECT
public:
    CounterView();
};
