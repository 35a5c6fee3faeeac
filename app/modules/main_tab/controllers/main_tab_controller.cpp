/*
 * Keeps the selected tab, supplies the tab bar's scaled sizes and runs the main page's start-up
 * steps. onReady sets the navigation bar colour, then the status bar foreground, then checks for
 * an app update, each step starting in the callback of the one before. readyDone follows once the
 * update check has reported back.
 */
#include "modules/main_tab/controllers/main_tab_controller.h"

#include "flows/app_update_check.h"
#include "pagekit/guarded.h"
#include "status_bar/client/status_bar.h"
#include "utils/ui_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(MainTabLog, "app.main_tab")

namespace app {

MainTabController::MainTabController(QObject *parent)
    : Controller(parent)
{
}

qreal MainTabController::barHeight()
{
    return UIUtil::getRealSize(53);
}

qreal MainTabController::iconSize()
{
    return UIUtil::getRealSize(24);
}

qreal MainTabController::labelSize()
{
    return UIUtil::getScaleWithMaxSize(10);
}

void MainTabController::selectTab(int index)
{
    // Choosing the current tab again emits no signal. Only negative values are refused, so the
    // caller keeps to the upper limit.
    if (index == m_selectedTab || index < 0)
        return;
    m_selectedTab = index;
    Q_EMIT selectedTabChanged();
}

void MainTabController::onReady()
{
    // A failed step is only logged and the chain goes on. The callbacks copy this helper because
    // they can run after onReady has returned.
    const auto logged = [](const char *what) {
        return [what](const QString &error) {
            if (!error.isEmpty())
                qCDebug(MainTabLog) << what << "failed:" << error;
        };
    };
    plugins::StatusBar::setNavigationBarColor(
        QColor(0xFF, 0xFF, 0xFF), true, this, pagekit::guarded(this, [this, logged](const QString &error) {
            logged("navigation bar colour")(error);
            plugins::StatusBar::setStatusBarWhiteForeground(
                false, this, pagekit::guarded(this, [this, logged](const QString &error) {
                    logged("status bar foreground")(error);
                    checkUpdate(pagekit::guarded(this, [this] { Q_EMIT readyDone(); }));
                }));
        }));
}

void MainTabController::checkUpdate(std::function<void()> done)
{
    ++m_updateChecks;
    AppUpdateCheck::check(AppUpdateCheck::Form::PackageName, this,
                          [done = std::move(done)](const AppUpdateCheck::Outcome &outcome) {
                              if (outcome.offer && outcome.newer)
                                  AppUpdateCheck::showUpdate(*outcome.offer);
                              // Runs with or without an offer, so readyDone does not depend on
                              // there being an update.
                              if (done)
                                  done();
                          });
}

} // namespace app
