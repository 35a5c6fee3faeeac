// The order search page against a fake API server: the clipboard's order number, searching,
// results kept on refusals and on clearing, only the latest search on screen, and the detail
// with its repair flag.
#include "support/order_history_fixture.h"

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "modules/search_page/views/search_page_view.h"
#include "support/qml_warning_collector.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace orderhistory;
using app::SearchPageController;

namespace {

// Each test drives the real page through its controller or through key clicks and taps, then
// compares what the page shows with what the server received. The server answers from the queue in
// replies first and falls back to filtering generated orders, so a test queues a reply only when
// it needs a special one.
class SearchPageTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // The clipboard is shared by the whole process, so text left by an earlier test would fill
        // the field when the page opens.
        QGuiApplication::clipboard()->clear();
        // Finds the orders whose serial contains "s"; a text "slow…" answers late.
        server.route(SearchPageController::kSearchPath, [this](const FakeHttpRequest &request) {
            // Each request takes one queued reply, oldest first. A test that queues a reply must
            // therefore send exactly one search for it, or the leftover answers a later search.
            if (!replies.isEmpty())
                return replies.takeFirst();
            const QString text = formOf(request).value("s").toString();
            QJsonArray found;
            // An empty text is contained in every serial, so it finds all five orders, while
            // "4003" finds one.
            for (const QJsonValue &order : orders(4000, 5)) {
                if (order.toObject().value("serial").toString().contains(text))
                    found.append(order);
            }
            const FakeHttpReply reply = ok({{"tasks", found}});
            // The late answer carries ids from 9000 up, which the filter never returns, so a stale
            // result can be told from a fresh one.
            return text.startsWith("slow") ? ok({{"tasks", orders(9000, 2)}}).delayed(400ms) : reply;
        });
    }

    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        OrderHistoryFixture::TearDown();
    }

    // Returns null when the page did not open, which is why tests assert on it before touching
    // controller. The clipboard must be set before this call.
    SearchPageController *openSearch()
    {
        auto *view = open<app::SearchPageView>();
        controller = view ? view->controller() : nullptr;
        QTest::qWait(100);
        return controller;
    }

    [[nodiscard]] QList<qint64> resultIds() const
    {
        QList<qint64> ids;
        // Needs a successful openSearch() first. A result without an id is listed as 0 instead of
        // being dropped, so the list stays as long as the results.
        for (const app::TaskModel &task : controller->results())
            ids.append(task.id.value_or(0));
        return ids;
    }

    QList<FakeHttpReply> replies;
    SearchPageController *controller = nullptr;
};

} // namespace

TEST_F(SearchPageTest, AnOrderNumberOnTheClipboardFillsTheFieldWithoutSearching)
{
    QmlWarningCollector warnings;
    QGuiApplication::clipboard()->setText("H101000004002");
    ASSERT_NE(openSearch(), nullptr);
    EXPECT_EQ(controller->searchText(), "H101000004002");
    QQuickItem *field = find("searchField");
    EXPECT_EQ(field->property("text").toString(), "H101000004002");
    // The number has 13 characters, so the cursor stands behind the last one.
    EXPECT_EQ(field->property("cursorPosition").toInt(), 13);
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_TRUE(find("clearButton")->isVisible());
    // Gives an unwanted automatic search time to reach the server; checked at once, the empty list
    // would prove little.
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(SearchPageController::kSearchPath).isEmpty());

    // The keyboard's search key sends the field's text.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->results().size() == 1; }, kWaitMs));
    EXPECT_EQ(formOf(requestsTo(SearchPageController::kSearchPath).at(0)), (QVariantMap{{"s", "H101000004002"}}));
    settle();
    render("search-one-result");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(SearchPageTest, AClipboardWithoutTextLeavesTheFieldEmpty)
{
    // The clipboard takes ownership of the data, so it is not deleted here.
    auto *data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_NE(openSearch(), nullptr);
    EXPECT_EQ(controller->searchText(), "");
    EXPECT_EQ(find("searchField")->property("text").toString(), "");
    EXPECT_FALSE(find("clearButton")->isVisible());
}

TEST_F(SearchPageTest, ResultsAreReplacedOnlyBySuccessfulSearches)
{
    QmlWarningCollector warnings;
    ASSERT_NE(openSearch(), nullptr);
    // Typing updates the text; an empty text is sent too.
    find("searchField")->forceActiveFocus();
    for (const char c : {'H', '1', '0', '1'})
        QTest::keyClick(window, c);
    EXPECT_EQ(controller->searchText(), "H101");
    controller->searchWithKey("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->results().size() == 5; }, kWaitMs));
    EXPECT_EQ(formOf(requestsTo(SearchPageController::kSearchPath).at(0)), (QVariantMap{{"s", ""}}));
    settle();
    render("search-results");
    // The failures below are logged by the HTTP client; the page itself warns of nothing.
    EXPECT_EQ(warnings.warnings(), QStringList());

    // "no tasks" is an accepted answer that lacks the list. It must keep the old results, unlike
    // the empty list sent at the end of this test.
    const struct
    {
        const char *name;
        FakeHttpReply reply;
    } keeping[] = {
        {"refused", refused()},
        {"no tasks", ok({{"orders", orders(1, 1)}})},
        {"connection reset", FakeHttpReply::withAction(FakeHttpReply::Action::reset)},
    };
    for (const auto &c : keeping) {
        SCOPED_TRACE(c.name);
        replies.append(c.reply);
        controller->searchWithKey("x");
        // The count is already 5 before the search, so checking before the answer is handled would
        // pass for nothing.
        settle();
        EXPECT_EQ(controller->results().size(), 5);
    }

    // Clearing keeps the results.
    tap(find("clearButton"));
    EXPECT_EQ(controller->searchText(), "");
    EXPECT_EQ(find("searchField")->property("text").toString(), "");
    EXPECT_FALSE(find("clearButton")->isVisible());
    EXPECT_EQ(controller->results().size(), 5);

    // An empty "tasks" empties them.
    replies.append(ok({{"tasks", QJsonArray{}}}));
    controller->searchWithKey("nothing");
    settle();
    EXPECT_TRUE(controller->results().isEmpty());
}

TEST_F(SearchPageTest, OnlyTheLatestSearchLands)
{
    ASSERT_NE(openSearch(), nullptr);
    controller->searchWithKey("slow");
    // The slow search must have reached the server before the next one starts, otherwise the two
    // would not overlap.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    controller->searchWithKey("4003");
    // Waits beyond the 400 ms delay, so a late answer that was still accepted would have replaced
    // 4003 with the ids from 9000 up.
    settle(700);
    EXPECT_EQ(resultIds(), (QList<qint64>{4003}));
}

TEST_F(SearchPageTest, ACardOpensAFreshDetailWithTheRepairFlagOfItsState)
{
    ASSERT_NE(openSearch(), nullptr);
    auto &navigator = pagekit::Navigator::instance();
    // Pairs of order state and expected repair flag; only 2 and 14 expect false. Each pair must be
    // unique, because the request count below is derived from its position.
    const QList<std::pair<int, bool>> states{{0, true},  {1, true},  {2, false}, {5, true},
                                             {10, true}, {11, true}, {14, false}};
    for (const auto &[state, repair] : states) {
        SCOPED_TRACE(state);
        QJsonObject order = orders(4000, 1).at(0).toObject();
        order.insert("taskStatus", state);
        order.insert("deliveryAddress", QStringLiteral("望京花园3号楼2单元301"));
        replies.append(ok({{"tasks", QJsonArray{order}}}));
        controller->searchWithKey("4000");
        settle();
        ASSERT_EQ(controller->results().size(), 1);
        if (state == 0) {
            // On the address: a short tap there is the card's too.
            QQuickItem *address = find("address", find("resultCard0"));
            ASSERT_NE(address, nullptr);
            tapAt(address, QPointF(10, address->height() / 2));
        } else {
            tapAt(find("resultCard0"), QPointF(40, 24));
        }
        ASSERT_EQ(navigator.currentRoute(), "/OrderDetailView");
        const QVariantMap arguments = navigator.topRoute()->arguments();
        EXPECT_EQ(arguments.value("showRepair"), QVariant(repair));
        EXPECT_EQ(arguments.value("taskModel").value<app::TaskModel>().taskStatus, state);
        navigator.back(true); // the result is not used: nothing is searched again
        QTest::qWait(100);
        // One search per round: state 2 is at index 2, so three requests are expected by then. A
        // search triggered by coming back would make it four.
        EXPECT_EQ(requestsTo(SearchPageController::kSearchPath).size(), states.indexOf({state, repair}) + 1);
    }
    // "取消" closes the page.
    tap(find("cancelButton"));
    EXPECT_NE(navigator.currentRoute(), "/SearchPageView");
}
