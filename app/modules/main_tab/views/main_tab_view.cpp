#include "modules/main_tab/views/main_tab_view.h"

#include "modules/butler/views/butler_view.h"
#include "modules/loader/views/loader_view.h"
#include "modules/rider/views/rider_view.h"
#include "modules/statistics/views/statistics_view.h"
#include "modules/vehicle/views/vehicle_view.h"
#include "services/user_service.h"

#include "widgets/tab_pages.h"

namespace app {

namespace {

struct Tab {
    const char *label;
    const char *icon;
    std::unique_ptr<pagekit::View> (*make)();
};

template <class V>
std::unique_ptr<pagekit::View> make()
{
    return std::make_unique<V>();
}

// The tabs in bar order; a restricted user gets the first kLimitedTabCount.
const Tab kTabs[] = {
    {"统计", "statistics", &make<StatisticsView>},
    {"骑手", "rider", &make<RiderView>},
    {"装货", "loader", &make<LoaderView>},
    {"管家", "butler", &make<ButlerView>},
    {"车辆", "vehicle", &make<VehicleView>},
};

} // namespace

MainTabView::MainTabView()
    : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/main_tab/views/MainTabView.qml")))
{
    // The tabs a restricted user cannot see are not made at all, so their lists never load.
    const qsizetype count = notLimited() ? qsizetype(std::size(kTabs)) : kLimitedTabCount;
    for (qsizetype i = 0; i < count; ++i) {
        const Tab &tab = kTabs[i];
        m_pages.push_back(tab.make());
        m_labels.append(QString::fromUtf8(tab.label));
        const QString base = QStringLiteral("qrc:/assets/svg/") + QLatin1String(tab.icon);
        m_icons.append(base + QStringLiteral("_normal.svg"));
        m_selectedIcons.append(base + QStringLiteral("_selected.svg"));
    }
}

MainTabView::~MainTabView() = default;

pagekit::View *MainTabView::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

QVariantMap MainTabView::initialProperties() const
{
    QVariantMap properties = PageView::initialProperties();
    properties.insert(QStringLiteral("tabView"), QVariant::fromValue(static_cast<QObject *>(const_cast<MainTabView *>(this))));
    return properties;
}

QQuickItem *MainTabView::mountPage(int index, QQuickItem *holder)
{
    return mountTabPage(page(index), holder);
}

} // namespace app
