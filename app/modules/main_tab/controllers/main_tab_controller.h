#pragma once

#include "pagekit/controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

namespace app {

/// Controller of the station master's home: the selected bottom tab, the bar's sizes, and what
/// runs once the home is on screen (system bar colours, then the update check).
class MainTabController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The tab shown, 0 (statistics) when the home opens.
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    /// Height of the bottom bar and its items: getRealSize(53).
    Q_PROPERTY(qreal barHeight READ barHeight CONSTANT)
    /// Size of the bar icons: getRealSize(24).
    Q_PROPERTY(qreal iconSize READ iconSize CONSTANT)
    /// Size of the bar labels: getScaleWithMaxSize(10).
    Q_PROPERTY(qreal labelSize READ labelSize CONSTANT)
public:
    explicit MainTabController(QObject *parent = nullptr);

    [[nodiscard]] int selectedTab() const { return m_selectedTab; }
    [[nodiscard]] static qreal barHeight();
    [[nodiscard]] static qreal iconSize();
    [[nodiscard]] static qreal labelSize();

    /// A tap on the bar item `index`; the tab already shown changes nothing.
    Q_INVOKABLE void selectTab(int index);

    /// The app update check in its dialog form (an offered version opens the update dialog);
    /// `done` runs when it has finished.
    void checkUpdate(std::function<void()> done);
    /// How many update checks this home has run (once per home).
    [[nodiscard]] int updateChecks() const { return m_updateChecks; }

Q_SIGNALS:
    void selectedTabChanged();
    /// The sequence of onReady has finished.
    void readyDone();

protected:
    /// White navigation bar, dark status-bar foreground (a platform error is logged and the
    /// sequence goes on), then the update check.
    void onReady() override;

private:
    int m_selectedTab = 0;
    int m_updateChecks = 0;
};

} // namespace app
