#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"

#include "modules/tenant_mine/views/tenant_mine_view.h"
#include "modules/third_vehicle_list/views/third_vehicle_list_view.h"

#include "widgets/tab_pages.h"

namespace app {

TenantModeTabView::TenantModeTabView()
    : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/tenant_mode_tab/views/TenantModeTabView.qml")))
{
    m_pages.push_back(std::make_unique<ThirdVehicleListView>());
    m_pages.push_back(std::make_unique<TenantMineView>());
    m_labels = {QStringLiteral("车辆"), QStringLiteral("我的")};
    m_icons = {QStringLiteral("qrc:/assets/svg/new_vehicle.svg"), QStringLiteral("qrc:/assets/svg/new_mine.svg")};
    m_selectedIcons = {QStringLiteral("qrc:/assets/svg/new_vehicle_selected.svg"),
                       QStringLiteral("qrc:/assets/svg/new_mine_selected.svg")};
}

TenantModeTabView::~TenantModeTabView() = default;

pagekit::View *TenantModeTabView::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

QVariantMap TenantModeTabView::initialProperties() const
{
    QVariantMap properties = PageView::initialProperties();
    properties.insert(QStringLiteral("tabView"),
                      QVariant::fromValue(static_cast<QObject *>(const_cast<TenantModeTabView *>(this))));
    return properties;
}

QQuickItem *TenantModeTabView::mountPage(int index, QQuickItem *holder)
{
    return mountTabPage(page(index), holder);
}

} // namespace app
