#pragma once

#include "pagekit/controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the vehicle manager's home: the selected bottom tab and the bar's sizes; when
/// it starts it sets the system bars' colours (the update check runs from the vehicle list).
class TenantModeTabController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The tab shown, 0 ("车辆") when the home opens.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
public:
    explicit TenantModeTabController(QObject *parent = nullptr);

    [[nodiscard]] int selectedTab() const { return m_selectedTab; }

    /// A tap on the bar item `index`; the tab already shown changes nothing.
    Q_INVOKABLE void selectTab(int index);

    /// Whether both system-bar calls have answered (tests).
    [[nodiscard]] bool systemBarsSet() const { return m_systemBarsSet; }

Q_SIGNALS:
    void selectedTabChanged();
    void systemBarsDone();

protected:
    /// White navigation bar, then a dark status-bar foreground, each awaited; a platform error is
    /// logged and the sequence goes on.
    void onInit() override;

private:
    int m_selectedTab = 0;
    bool m_systemBarsSet = false;
};

} // namespace app
