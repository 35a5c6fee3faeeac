/*
 * Holds the home's selected tab and, on start, sets the two system bars one after the other, each
 * step started from the answer of the one before.
 */
#include "modules/tenant_mode_tab/controllers/tenant_mode_tab_controller.h"

#include "pagekit/guarded.h"
#include "status_bar/client/status_bar.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(TenantModeTabLog, "app.tenant_mode_tab")

namespace app {

TenantModeTabController::TenantModeTabController(QObject *parent)
    : Controller(parent)
{
}

void TenantModeTabController::selectTab(int index)
{
    // Returning early keeps selectedTabChanged for real changes, so bindings are not run again
    // when the shown tab is tapped.
    if (index == m_selectedTab || index < 0)
        return;
    m_selectedTab = index;
    Q_EMIT selectedTabChanged();
}

void TenantModeTabController::onInit()
{
    const auto logged = [](const char *what, const QString &error) {
        if (!error.isEmpty())
            qCDebug(TenantModeTabLog) << what << "failed:" << error;
    };
    plugins::StatusBar::setNavigationBarColor(
        QColor(0xFF, 0xFF, 0xFF), true, this, pagekit::guarded(this, [this, logged](const QString &error) {
            logged("navigation bar colour", error);
            plugins::StatusBar::setStatusBarWhiteForeground(
                false, this, pagekit::guarded(this, [this, logged](const QString &error) {
                    logged("status bar foreground", error);
                    // Means answered, not succeeded: a failed call gets here too. It is set before
                    // the signal so that a slot reading systemBarsSet() already sees true.
                    m_systemBarsSet = true;
                    Q_EMIT systemBarsDone();
                }));
        }));
}

} // namespace app
