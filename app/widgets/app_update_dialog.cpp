/*
 * Connects the update dialog's QML to the offer behind it. The view creates the state as its child
 * and passes it to QML as `dialog`; taps come back to the state, which opens the store page or has
 * the navigator remove the view's route.
 */
#include "widgets/app_update_dialog.h"

#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "utils/common_util.h"
#include "widgets/url_util.h"

namespace app {

AppUpdateDialogState::AppUpdateDialogState(AppInfoContent offer, AppUpdateDialogView *view)
    : QObject(view)
    , m_offer(std::move(offer))
    , m_view(view)
{
}

QString AppUpdateDialogState::title() const
{
    return QStringLiteral("是否升级到") + CommonUtil::oneLine(m_offer.version) + QStringLiteral("版本？");
}

void AppUpdateDialogState::updateTapped()
{
    if (m_offer.appStoreUrl)
        UrlUtil::openOutsideUrl(*m_offer.appStoreUrl);
}

void AppUpdateDialogState::closeTapped()
{
    // The closable check is repeated here, so a call from QML cannot dismiss a dialog that must
    // stay.
    if (!closable() || !m_view || !m_view->route())
        return;
    pagekit::Navigator::instance().removeRoute(m_view->route());
}

AppUpdateDialogView::AppUpdateDialogView(AppInfoContent offer)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/AppUpdateDialog.qml")))
    , m_state(new AppUpdateDialogState(std::move(offer), this))
{
    keepCppOwned(m_state);
}

QVariantMap AppUpdateDialogView::initialProperties() const
{
    return {{QStringLiteral("dialog"), QVariant::fromValue(m_state)}};
}

} // namespace app
