// The page list (utils/page_list.inc) is the one place a page is named: its lines fill the route
// table and the registry in the same order, and a line whose pieces do not belong together does
// not compile (the route table's source checks each line; the AppPagesList.* build probes of
// this folder's CMakeLists.txt show a broken line stopping the build).
#include "modules/home/bindings/home_binding.h"
#include "modules/home/views/home_view.h"
#include "modules/login/bindings/login_binding.h"
#include "pagekit/view.h"
#include "routes/app_pages.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string_view>

namespace {

// A binding that registers nothing lazily.
class HandMadeBinding : public pagekit::Bindings
{
public:
    void dependencies() override {}
};

// What the route table's source asserts of every line.
static_assert(app::PageModule<app::HomeBinding, app::HomeView>);
static_assert(!app::PageModule<app::LoginBinding, app::HomeView>, "the binding of another page");
static_assert(!app::PageModule<HandMadeBinding, app::HomeView>, "a binding that is not the lazy one");
static_assert(!app::PageModule<app::HomeBinding, pagekit::View>, "a view that is no page");

constexpr std::string_view kDistinct[] = {"/home", "/login", "/splash-view"};
constexpr std::string_view kTwice[] = {"/home", "/login", "/home"};
constexpr std::string_view kNoSlash[] = {"/home", "login"};
static_assert(app::AppPages::hasDistinctTableNames(kDistinct));
static_assert(!app::AppPages::hasDistinctTableNames(kTwice));
static_assert(!app::AppPages::hasDistinctTableNames(kNoSlash));

struct Line
{
    QString table;
    QString view;
    QString constant;
};

const Line kLines[] = {
#define BOOTVANE_PAGE(table, binding, view, constant) \
    {QStringLiteral(table), QStringLiteral(#view), app::PageRoutes::constant},
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE
};

} // namespace

TEST(AppPagesList, EveryLineIsOneEntryOfTheTableAndOneOfTheRegistryInTheListsOrder)
{
    const auto &table = app::AppPages::routes();
    const QStringList registered = app::PageRegistry::routes();
    // One line for every page folder of the app (a folder with a binding), and none besides.
    const QDir modules(qEnvironmentVariable("BOOTVANE_SOURCE_DIR") + QStringLiteral("/app/modules"));
    ASSERT_TRUE(modules.exists()) << modules.path().toStdString();
    qsizetype pages = 0;
    for (const QString &folder : modules.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        pages += QDir(modules.filePath(folder) + QStringLiteral("/bindings"))
                     .entryList({QStringLiteral("*_binding.h")}, QDir::Files)
                     .size();
    const qsizetype lines = qsizetype(std::size(kLines));
    ASSERT_GT(lines, 0);
    ASSERT_EQ(lines, pages);
    ASSERT_EQ(table.size(), lines);
    ASSERT_EQ(registered.size(), lines);
    for (qsizetype i = 0; i < lines; ++i) {
        const Line &line = kLines[i];
        EXPECT_EQ(table.at(i).name, line.table) << i;
        EXPECT_EQ(line.constant, QLatin1Char('/') + line.view) << i;
        EXPECT_EQ(registered.at(i), line.constant) << i;
    }
}

TEST(AppPagesList, TheNamesOpenedByTableNameAreThoseOfTheirPages)
{
    const auto &table = app::AppPages::routes();
    const auto lineOf = [&](const QString &tableName) {
        for (int i = 0; i < table.size(); ++i) {
            if (table.at(i).name == tableName)
                return i;
        }
        return -1;
    };
    const int initial = lineOf(app::PageRoutes::kInitial);
    ASSERT_GE(initial, 0);
    EXPECT_EQ(kLines[initial].constant, app::PageRoutes::kSplashView);
    const int vehicle = lineOf(app::PageRoutes::kThirdVehicleInfoNamed);
    ASSERT_GE(vehicle, 0);
    EXPECT_EQ(kLines[vehicle].constant, app::PageRoutes::kThirdVehicleInfo);
}
