// The station master's list controllers against a fake API server: regrouping, what each
// family member sends per tab, replies landing in the list of their own request, failures and
// replies without their list, the detail's result, and the vehicle row's texts.
#include "station_lists_fixture.h"

#include "modules/butler/controllers/butler_controller.h"
#include "modules/common/vehicle_display.h"
#include "modules/loader/controllers/loader_controller.h"
#include "modules/rider/controllers/rider_controller.h"
#include "modules/vehicle/controllers/vehicle_controller.h"
#include "modules/vehicle/views/vehicle_view.h"
#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "pagekit/navigator.h"

#include <functional>

using namespace stationlists;
using app::LoadState;
using app::StationListController;

namespace {

QList<qint64> idsOf(const QList<app::RiderModelPtr> &people)
{
    QList<qint64> ids;
    for (const auto &p : people)
        ids.append(p->id.value_or(-1));
    return ids;
}

QList<qint64> idsOf(const QList<app::VehicleModel> &vehicles)
{
    QList<qint64> ids;
    for (const auto &v : vehicles)
        ids.append(v.id.value_or(-1));
    return ids;
}

/// One member of the family: how to make it, its path and list key, whether it regroups.
struct Member
{
    const char *name;
    QString path;
    QString key;
    // Decides which order the first test expects: the regrouped one or the server's own, which
    // only the loaders keep.
    bool regroups;
    // Puts a new controller into the container; its first request goes out at once, so the answer
    // for `path` has to be set up before this is called.
    std::function<std::shared_ptr<StationListController>()> make;
    std::function<QList<qint64>(StationListController *, int status)> ids;
};

// Returns the base type, so that controllers of different classes fit the one signature of
// Member::make.
template <class C>
std::shared_ptr<StationListController> registered()
{
    return pagekit::Container::instance().put<C>(std::make_unique<C>());
}

// The cast is unchecked and holds only for controllers derived from PeopleListController. The
// vehicles keep their records in another type and so bring their own lambda in members().
QList<qint64> peopleIds(StationListController *c, int status)
{
    return idsOf(static_cast<app::PeopleListController *>(c)->people(status));
}

// Tests also pick members by position: 0 riders, 1 butlers, 2 loaders, 3 vehicles. Changing the
// order breaks those that call at().
QList<Member> members()
{
    return {
        {"riders", app::RiderController::kPath, "riders", true, &registered<app::RiderController>, &peopleIds},
        {"butlers", app::ButlerController::kPath, "butlers", true, &registered<app::ButlerController>, &peopleIds},
        {"loaders", app::LoaderController::kPath, "loaders", false, &registered<app::LoaderController>, &peopleIds},
        {"vehicles", app::VehicleController::kPath, "vehicles", true, &registered<app::VehicleController>,
         [](StationListController *c, int status) {
             return idsOf(static_cast<app::VehicleController *>(c)->vehicles(status));
         }},
    };
}

/// States [1, 0, 2, 6, 3, 4, 5], then 7, none, and a second 2 after the first.
QJsonArray mixedStates()
{
    // Ids run from 1 to 10 in server order, so a list of ids shows directly how the records moved.
    // The null makes entry() leave the key out, which gives id 9 no state at all.
    return {entry(1, 1), entry(2, 0), entry(3, 2),
            entry(4, 6), entry(5, 3), entry(6, 4),
            entry(7, 5), entry(8, 7), entry(9, QJsonValue::Null),
            entry(10, 2)};
}

class StationListControllerTest : public StationListsFixture
{
protected:
    /// Registers the controller (it loads the working list at once) and waits for that load.
    std::shared_ptr<StationListController> start(const Member &m)
    {
        auto controller = m.make();
        // Ends on an error as well as on success, so the caller has to check which it got. A fatal
        // ASSERT is not possible in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->loadState() != LoadState::loading; }, kWaitMs));
        return controller;
    }
};

} // namespace

TEST_F(StationListControllerTest, RegroupsByWorkingStateKeepingServerOrderExceptLoaders)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        server.clearRequests();
        // The counts 9 and 1 do not match the ten entries, so the labels below can only be right
        // if they come from the reply's counts and not from the list's length.
        answer(m.path, FakeHttpReply::json(listReply(m.key, mixedStates(), 9, 1)));
        auto controller = start(m);
        // Regrouped, state 2 comes first (ids 3 and 10), then 3 to 6 as the server sent them (ids
        // 4, 5, 6, 7 with states 6, 3, 4, 5), then 1, then 0. Ids 8 and 9, with state 7 and none,
        // are left out. The loaders keep all ten.
        const QList<qint64> expected = m.regroups ? QList<qint64>{3, 10, 4, 5, 6, 7, 1, 2}
                                                  : QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        EXPECT_EQ(m.ids(controller.get(), 1), expected);
        EXPECT_TRUE(m.ids(controller.get(), 0).isEmpty());
        EXPECT_EQ(controller->workingLabel(), "工作中(9)");
        EXPECT_EQ(controller->restingLabel(), "休息中(1)");
        EXPECT_EQ(controller->loadState(), LoadState::success);
        pagekit::Container::instance().reset();
    }
    // The typed operations agree.
    QList<app::RiderModelPtr> people;
    for (const QJsonValue &e : mixedStates())
        people.append(std::make_shared<app::RiderModel>(app::RiderModel::fromJson(e.toObject())));
    EXPECT_EQ(idsOf(app::RiderController::sortState(people)), (QList<qint64>{3, 10, 4, 5, 6, 7, 1, 2}));
    QList<app::VehicleModel> vehicles;
    for (const QJsonValue &e : QJsonArray{entry(1, 0), entry(2, 1), entry(3, 5), entry(4, 2), entry(5, 9)})
        vehicles.append(app::VehicleModel::fromJson(e.toObject()));
    // States 0, 1, 5, 2 and 9 go in; 2, 5, 1, 0 come out, as ids 4, 3, 2, 1. Id 5 drops out
    // because state 9 belongs to no group.
    EXPECT_EQ(idsOf(app::VehicleController::sortState(vehicles)), (QList<qint64>{4, 3, 2, 1}));
}

TEST_F(StationListControllerTest, SendsTheStatusOfTheShownTabWithTheLoadingViewOnlyWhenAsked)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        server.clearRequests();
        // The delay keeps a request unanswered long enough for the loading state to be seen right
        // after the call that sent it.
        answer(m.path, FakeHttpReply::json(listReply(m.key, {}, 0, 0)).delayed(150ms));
        auto c = m.make();
        EXPECT_EQ(c->loadState(), LoadState::loading);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadState() == LoadState::success; }, kWaitMs));

        c->onPageChanged(1); // swipe to resting
        // Page index and status run opposite ways: page 0 is working with status 1, page 1 is
        // resting with status 0.
        EXPECT_EQ(c->currentStatus(), 0);
        EXPECT_EQ(c->loadState(), LoadState::loading);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadState() == LoadState::success; }, kWaitMs));
        c->onPageChanged(1); // the tab already shown: nothing
        c->refresh();        // pull: no loading view
        EXPECT_EQ(c->loadState(), LoadState::success);
        ASSERT_TRUE(server.waitForRequests(3, std::chrono::milliseconds(kWaitMs)));
        c->onPageChanged(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadState() == LoadState::success; }, kWaitMs));
        // In order: 1 from creation, 0 from the swipe, 0 from the pull, 1 from the swipe back. The
        // repeated onPageChanged(1) would show as a further 0.
        EXPECT_EQ(statusesSentTo(m.path), (QStringList{"1", "0", "0", "1"}));
        pagekit::Container::instance().reset();
    }
}

TEST_F(StationListControllerTest, ALateReplyLandsInTheListOfItsOwnRequest)
{
    const Member m = members().at(0);
    // The working reply is slow; the resting one, asked for after it, arrives first.
    server.route(m.path, [&](const FakeHttpRequest &request) {
        const bool working = request.form().contains({"status", "1"});
        // The two replies carry different counts, 1 and 2 against 5 and 6, so the counts checked
        // at the end show which reply was applied last.
        return working ? FakeHttpReply::json(listReply(m.key, {entry(1, 4)}, 1, 2)).delayed(400ms)
                       : FakeHttpReply::json(listReply(m.key, {entry(2, 0), entry(3, 0)}, 5, 6));
    });
    auto c = m.make();
    c->onPageChanged(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.ids(c.get(), 1) == QList<qint64>{1}; }, kWaitMs));
    EXPECT_EQ(m.ids(c.get(), 0), (QList<qint64>{2, 3}));
    EXPECT_EQ(c->currentStatus(), 0);
    // Counts and state follow the reply that came last: the working one.
    EXPECT_EQ(c->workingCount(), 1);
    // The controller has one pair of counts for both tabs: 5 and 6 came first and were replaced.
    EXPECT_EQ(c->restingCount(), 2);
    EXPECT_EQ(c->loadState(), LoadState::success);
}

TEST_F(StationListControllerTest, FailuresAndRepliesWithoutTheirListKeepListsAndCountsAndShowTheError)
{
    for (const Member &m : members()) {
        SCOPED_TRACE(m.name);
        answer(m.path, FakeHttpReply::json(listReply(m.key, {entry(1, 1), entry(2, 1)}, 2, 3)));
        auto c = start(m);
        ASSERT_EQ(m.ids(c.get(), 1).size(), 2);
        // A refusal by code, a success without its list, and a success whose list is an object and
        // not an array. The last two carry counts 7 and 8, which must not be taken over: the
        // checks below still want 2 and 3.
        const QList<QByteArray> bad = {
            R"({"code":5000,"msg":"refused","data":null})",
            R"({"code":0,"data":{"onlineCount":7,"offlineCount":8}})",
            R"({"code":0,"data":{"onlineCount":7,"offlineCount":8,")" + m.key.toUtf8() + R"(":{"a":1}}})",
        };
        for (const QByteArray &body : bad) {
            SCOPED_TRACE(body.constData());
            answer(m.path, FakeHttpReply::json(body));
            c->load(false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadState() == LoadState::error; }, kWaitMs));
            EXPECT_EQ(m.ids(c.get(), 1).size(), 2);
            EXPECT_EQ(c->workingCount(), 2);
            EXPECT_EQ(c->restingCount(), 3);
            c->refresh(); // a second failed retry leaves it as it is
            // There is no change to wait for when the state should stay the same, so a fixed pause
            // gives the reply time to arrive.
            QTest::qWait(100);
            EXPECT_EQ(c->loadState(), LoadState::error);
        }
        // Missing counts read 0 once a reply holds its list.
        answer(m.path, FakeHttpReply::json(QByteArray(R"({"code":0,"data":{")") + m.key.toUtf8() + R"(":[]}})"));
        c->refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->loadState() == LoadState::success; }, kWaitMs));
        EXPECT_EQ(c->workingLabel(), "工作中(0)");
        EXPECT_EQ(c->restingLabel(), "休息中(0)");
        // An empty array is a valid list, unlike a missing one, so it does replace the two rows
        // kept through the failures.
        EXPECT_TRUE(m.ids(c.get(), 1).isEmpty());
        pagekit::Container::instance().reset();
    }
}

TEST_F(StationListControllerTest, TheDetailReloadsOnlyOnATrueResult)
{
    struct Case
    {
        const char *name;
        QVariant result;
        bool reloads;
    };
    // The int 1 matters because QVariant::toBool() turns it into true; the row passes only if the
    // controller looks at the type of the result too.
    const Case cases[] = {
        {"true", true, true},
        {"back without a value", QVariant(), false},
        {"false", false, false},
        {"a non-boolean", 1, false},
    };
    auto &navigator = pagekit::Navigator::instance();
    using Open = std::function<void(StationListController *, const app::RiderModelPtr &)>;
    const QList<std::tuple<Member, QString, QString, Open>> pages = {
        {members().at(0), "/RiderDetailWithMapView", "rider",
         [](StationListController *c, const app::RiderModelPtr &p) {
             static_cast<app::RiderController *>(c)->goRiderDetail(p);
         }},
        {members().at(1), "/ButlerDetailView", "butler",
         [](StationListController *c, const app::RiderModelPtr &p) {
             static_cast<app::ButlerController *>(c)->goButlerDetail(p);
         }},
        {members().at(2), "/LoaderDetailView", "loader",
         [](StationListController *c, const app::RiderModelPtr &p) {
             static_cast<app::LoaderController *>(c)->goLoaderDetail(p);
         }},
    };
    for (const auto &[m, route, key, open] : pages) {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + k.name);
            navigator.reset();
            navigator.to([] { return std::make_unique<pagekit::View>(); }); // the home underneath
            answer(m.path, FakeHttpReply::json(listReply(m.key, {entry(1, 1)}, 1, 0)));
            auto c = start(m);
            server.clearRequests();
            const app::RiderModelPtr person = static_cast<app::PeopleListController *>(c.get())->people(1).at(0);
            open(c.get(), person);
            ASSERT_EQ(navigator.currentRoute(), route);
            // The detail holds the very record of the row.
            EXPECT_EQ(navigator.topRoute()->arguments().value(key).value<app::RiderModelPtr>(), person);
            navigator.back(k.result);
            if (k.reloads) {
                // Read straight after back(), so the reload has to begin, loading view included,
                // before back() returns.
                EXPECT_EQ(c->loadState(), LoadState::loading);
                ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
            } else {
                QTest::qWait(150);
                EXPECT_TRUE(server.requests().isEmpty());
            }
            pagekit::Container::instance().reset();
        }
    }
}

TEST_F(StationListControllerTest, TheVehicleDetailStartsFreshAndItsReturnDoesNotReload)
{
    auto &navigator = pagekit::Navigator::instance();
    navigator.to([] { return std::make_unique<pagekit::View>(); }); // the home underneath
    answer(app::VehicleController::kPath, FakeHttpReply::json(listReply("vehicles", {entry(301, 1, "A-301")}, 1, 0)));
    auto c = std::static_pointer_cast<app::VehicleController>(start(members().at(3)));
    const app::VehicleModel vehicle = c->vehicles(1).at(0);
    c->jumpDetail(vehicle);
    ASSERT_EQ(navigator.currentRoute(), "/VehicleDetailView");
    // Vehicles travel as values, so this compares contents; the people's pages compare the pointer
    // itself.
    EXPECT_EQ(navigator.topRoute()->arguments().value("vehicle").value<app::VehicleModel>(), vehicle);
    auto first = pagekit::Container::instance().find<app::VehicleDetailController>();
    ASSERT_NE(first, nullptr);
    server.clearRequests();
    // Even true, the result that makes the people's lists reload, must leave the vehicle list
    // alone.
    navigator.back(true);
    QTest::qWait(150);
    // The detail page's own loads may still arrive; the list is not asked again.
    EXPECT_TRUE(requestsTo(app::VehicleController::kPath).isEmpty());
    // A detail controller still registered (a leftover) gives way to a new one.
    pagekit::Container::instance().put<app::VehicleDetailController>(std::make_unique<app::VehicleDetailController>());
    const auto leftover = pagekit::Container::instance().find<app::VehicleDetailController>();
    c->jumpDetail(vehicle);
    EXPECT_NE(pagekit::Container::instance().find<app::VehicleDetailController>(), leftover);
}

TEST(VehicleRow, BatteryPictureAndTextAndShortName)
{
    struct Case
    {
        std::optional<double> battery;
        const char *image;
        const char *text;
    };
    // Each limit belongs to the fuller picture: 29.9 is low and 30 middle, 59.99 middle and 60
    // full. A missing value counts as 0 and is low, while a negative one fits neither lower range
    // and gets the full picture. In the text a whole number gains one decimal, 30 to 30.0%, and
    // 59.99 keeps both of its own.
    const Case cases[] = {
        {29.9, "battery_low", "29.9%"}, {30, "battery_middle", "30.0%"}, {59.99, "battery_middle", "59.99%"},
        {60, "battery_full", "60.0%"},  {100, "battery_full", "100.0%"}, {std::nullopt, "battery_low", "0.0%"},
        {-5, "battery_full", "-5.0%"},  {85, "battery_full", "85.0%"},   {0.5, "battery_low", "0.5%"},
    };
    for (const Case &c : cases) {
        app::VehicleModel v;
        v.battery = c.battery;
        const QVariantMap row = app::VehicleController::vehicleRow(v);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(row.value("batteryImage").toString(), QStringLiteral("qrc:/assets/images/%1.png").arg(c.image));
        EXPECT_EQ(row.value("batteryText").toString(), c.text);
        EXPECT_EQ(row.value("unloadOrderCount").toInt(), 0);
        EXPECT_EQ(row.value("maxOrderCount").toInt(), 0);
    }
    EXPECT_EQ(app::VehicleDisplay::batteryImageOf(-1), "qrc:/assets/images/battery_full.png");

    // The short name is what follows the last dash, or the whole name when there is none. Text
    // ending in a dash gives an empty one, as does an absent name.
    const std::pair<std::optional<QString>, QString> names[] = {
        {"A-B-017", "017"}, {"017", "017"}, {"A-", ""}, {"-9", "9"}, {std::nullopt, ""}, {"", ""},
    };
    for (const auto &[name, shortName] : names)
        EXPECT_EQ(app::VehicleDisplay::shortName(name), shortName) << name.value_or("<none>").toStdString();
}
