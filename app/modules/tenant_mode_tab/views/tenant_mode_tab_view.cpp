/*
 * Builds the two tab pages with the home and hands them to QML by index: initialProperties passes
 * this view in as "tabView", through which QML can call mountPage.
 */
#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"

#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/tab_pages.h"

namespace app {

TenantModeTabView::TenantModeTabView()
    : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/tenant_mode_tab/views/TenantModeTabView.qml")))
{
    // The position in m_pages is the tab index, and the labels and both icon lists must follow the
    // same order: 0 vehicles, 1 mine.
    m_pages.push_back(PageRegistry::makeView(PageRoutes::kThirdVehicleList));
    m_pages.push_back(PageRegistry::makeView(PageRoutes::kTenantMine));
    m_labels = {QStringLiteral("车辆"), QStringLiteral("我的")};
    m_icons = {QStringLiteral("qrc:/assets/svg/new_vehicle.svg"), QStringLiteral("qrc:/assets/svg/new_mine.svg")};
    m_selectedIcons = {QStringLiteral("qrc:/assets/svg/new_vehicle_selected.svg"),
                       QStringLiteral("qrc:/assets/svg/new_mine_selected.svg")};
}

TenantModeTabView::~TenantModeTabView() = default;

pagekit::View *TenantModeTabView::page(int index) const
{
    // The range is checked before the cast, as -1 would become a huge size_t. The view keeps
    // ownership of the returned page.
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

QVariantMap TenantModeTabView::initialProperties() const
{
    QVariantMap properties = PageView::initialProperties();
    // QML needs a non-const QObject pointer, while this method is const, hence the two casts.
    properties.insert(QStringLiteral("tabView"),
                      QVariant::fromValue(static_cast<QObject *>(const_cast<TenantModeTabView *>(this))));
    return properties;
}

QQuickItem *TenantModeTabView::mountPage(int index, QQuickItem *holder)
{
    return mountTabPage(page(index), holder);
}

} // namespace app
