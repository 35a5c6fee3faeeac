/*
 * Checks the app's route table twice: as plain data, without a navigator, and by opening one of
 * its pages. The second test hands the table to the process-wide Navigator, whose toNamed() runs
 * the entry's binding and builder, and then looks in the shared Container for what they left
 * there. Both singletons outlive a test, so they are reset before use.
 */
#include "modules/order_list_page/controllers/order_list_page_controller.h"
#include "modules/order_list_page/views/order_list_page_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "routes/app_pages.h"

#include <QSet>
#include <gtest/gtest.h>

using pagekit::Container;
using pagekit::Navigator;

TEST(AppPages, HasTheSixtyThreeUniqueNamesSpelledExactly)
{
    const auto &routes = app::AppPages::routes();
    ASSERT_EQ(routes.size(), 63);
    QSet<QString> names;
    for (const auto &entry : routes) {
        EXPECT_TRUE(entry.name.startsWith('/')) << entry.name.toStdString();
        EXPECT_TRUE(entry.binding) << entry.name.toStdString();
        EXPECT_TRUE(entry.builder) << entry.name.toStdString();
        names.insert(entry.name);
    }
    // A set keeps one copy of a repeated name, so 63 here as well as in the list means no
    // duplicates.
    EXPECT_EQ(names.size(), 63);
    EXPECT_EQ(routes.at(2).name, "/splash-view");
    EXPECT_EQ(routes.at(11).name, "/order-detail");
    for (const char *odd : {"/dispath-order", "/master", "/ridder", "/setting_page", "/inreview-page"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(odd))) << odd;
}

TEST(AppPages, OpeningAPageByNameRunsItsBindingThenItsBuilder)
{
    Navigator::instance().reset();
    Container::instance().reset();
    Navigator::instance().setRoutes(app::AppPages::routes());
    Navigator::instance().toNamed("/order-list-page");
    EXPECT_EQ(Navigator::instance().currentRoute(), "/order-list-page");
    ASSERT_TRUE(Container::instance().isRegistered<app::OrderListPageController>());
    // The view's own controller was dropped in favour of the lazily registered one.
    auto *route = Navigator::instance().routes().last();
    auto *view = qobject_cast<app::OrderListPageView *>(route->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sharedController(), Container::instance().find<app::OrderListPageController>());
    Navigator::instance().reset();
    // Dropping the pages must also unregister their controllers; the container itself is not reset
    // here.
    EXPECT_FALSE(Container::instance().isRegistered<app::OrderListPageController>());
}
