/*
 * Builds the home's tabs from one fixed table: the constructor decides how many entries the user
 * gets, then makes a page view, a label and two icon paths for each. The view passes itself on as
 * the tabView property, and mountPage turns a tab index into a page placed in a holder.
 */
#include "modules/main_tab/views/main_tab_view.h"

#include "services/user_service.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include "widgets/tab_pages.h"

namespace app {

namespace {

struct Tab
{
    const char *label;
    const char *icon;
    const QString &page;
};

// The tabs in bar order; a restricted user gets the first kLimitedTabCount.
const Tab kTabs[] = {
    {"统计", "statistics", PageRoutes::kStatistics}, {"骑手", "rider", PageRoutes::kRider},
    {"装货", "loader", PageRoutes::kLoader},         {"管家", "butler", PageRoutes::kButler},
    {"车辆", "vehicle", PageRoutes::kVehicle},
};

} // namespace

MainTabView::MainTabView()
    : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/main_tab/views/MainTabView.qml")))
{
    // The tabs a restricted user cannot see are not made at all, so their lists never load.
    const qsizetype count = notLimited() ? qsizetype(std::size(kTabs)) : kLimitedTabCount;
    for (qsizetype i = 0; i < count; ++i) {
        const Tab &tab = kTabs[i];
        // Pages, labels and both icon lists grow together in this pass, so one index means the
        // same tab in all four.
        m_pages.push_back(PageRegistry::makeView(tab.page));
        m_labels.append(QString::fromUtf8(tab.label));
        // For "rider" this yields qrc:/assets/svg/rider_normal.svg and rider_selected.svg, so both
        // files must exist for each table entry.
        const QString base = QStringLiteral("qrc:/assets/svg/") + QLatin1String(tab.icon);
        m_icons.append(base + QStringLiteral("_normal.svg"));
        m_selectedIcons.append(base + QStringLiteral("_selected.svg"));
    }
}

MainTabView::~MainTabView() = default;

pagekit::View *MainTabView::page(int index) const
{
    // The range is checked before the cast, since -1 would turn into a huge size_t.
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

QVariantMap MainTabView::initialProperties() const
{
    QVariantMap properties = PageView::initialProperties();
    properties.insert(QStringLiteral("tabView"),
                      QVariant::fromValue(static_cast<QObject *>(const_cast<MainTabView *>(this))));
    return properties;
}

QQuickItem *MainTabView::mountPage(int index, QQuickItem *holder)
{
    return mountTabPage(page(index), holder);
}

} // namespace app
