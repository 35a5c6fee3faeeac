// The shared look-ups and steps of the QML tests (visual_tree.h, ui_steps.h) on a small scene of
// their own: which items a search finds, that a deleted root finds nothing, and that a step on a
// missing item, or on an item deleted while the step waits, fails its test with the item's name
// instead of crashing the program; the same for a page's controller held across a wait.
#include "support/ui_steps.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr auto kScene = R"(
import QtQuick

Item {
    objectName: "row"
    width: 200
    height: 300
    property int taps: 0
    Column {
        objectName: "column"
        Repeater {
            model: 3
            Rectangle {
                objectName: "row"
                width: 200
                height: 50
                color: "steelblue"
                Text { objectName: "label"; text: "row " + index }
            }
        }
        Item {
            objectName: "button"
            width: 200
            height: 100
            MouseArea { anchors.fill: parent; onClicked: taps = taps + 1 }
        }
    }
    ListView {
        objectName: "list"
        x: 100
        y: 280
        width: 100
        height: 20
        clip: true
        model: 10
        delegate: Text { objectName: "entry"; height: 20; text: "entry " + index }
    }
}
)";

class UiStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/ui_steps_test.qml")));
        root = qobject_cast<QQuickItem *>(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.resize(200, 300);
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { delete root.data(); }

    QQmlEngine engine;
    QQuickWindow window;
    QPointer<QQuickItem> root;
};

/// The page a step looked in, closed before the step: held as the tests hold pages.
QPointer<QQuickItem> closedPage;

/// The item a step waits on; a timer deletes it during the wait, as a late reply deletes a row.
QPointer<QQuickItem> doomed;

/// The step that waits on `doomed`.
void (*doomedStep)() = nullptr;

void deleteDoomedSoon()
{
    QTimer::singleShot(0, [] { delete doomed.data(); });
}

void readTickOfClosedPage()
{
    QQuickItem *tick = findItem(closedPage, QStringLiteral("tick"));
    ASSERT_TRUE(found(tick, QStringLiteral("tick")));
    (void)tick->property("source"); // not reached
}

/// A page's controller as a page view holds it: its page closes it, then frees it.
class ProbeController : public QObject
{
    Q_OBJECT
public:
    [[nodiscard]] bool isClosed() const { return closed; }
    int loaded = 0;
    bool closed = false;
};

/// A page view with its controller, as pagekit's PageView.
class ProbePageView : public QObject
{
    Q_OBJECT
public:
    [[nodiscard]] ProbeController *controller() const { return m_controller.get(); }

private:
    std::unique_ptr<ProbeController> m_controller = std::make_unique<ProbeController>();
};

/// Another page, on top in place of the probe page.
class OtherPageView : public QObject
{
    Q_OBJECT
};

/// The page view on top while a step runs; what a timer does to it during the step's wait.
QPointer<QObject> pageOnTop;
void (*duringTheWait)() = nullptr;

/// A step as the e2e tests take them: the controller of the page on top, a wait until it has
/// loaded, then a read. The wait's condition would read a freed controller if the step kept it in
/// a bare pointer; through the held one the program goes on.
void waitUntilTheProbeLoaded()
{
    const Held<ProbeController> page = heldControllerOf<ProbePageView>(pageOnTop,
                                                                       pageOnTop ? pageOnTop->objectName() : QString());
    ASSERT_TRUE(page.stillThere());
    QTimer::singleShot(10, duringTheWait);
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->loaded > 0; }, 1000));
    ASSERT_TRUE(page.stillThere());
    EXPECT_EQ(page->loaded, 1);
}

} // namespace

TEST_F(UiStepsTest, ASearchCoversTheItemsUnderItsRootInTreeOrderNeverTheRoot)
{
    // The root is named "row" too: it does not count.
    const QList<QQuickItem *> rows = findAllItems(root, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 3);
    QStringList labels;
    for (QQuickItem *row : rows) {
        EXPECT_NE(row, root);
        labels.append(findItem(row, QStringLiteral("label"))->property("text").toString());
    }
    EXPECT_EQ(labels, QStringList({"row 0", "row 1", "row 2"}));
    EXPECT_EQ(findItem(root, QStringLiteral("row")), rows.first());
    EXPECT_EQ(findItem(rows.first(), QStringLiteral("row")), nullptr);
    EXPECT_EQ(pageChild(root, QStringLiteral("button")), findItem(root, QStringLiteral("button")));
    EXPECT_NE(pageChild(root, QStringLiteral("button")), nullptr);
    // Nothing under nothing.
    EXPECT_EQ(findItem(root, QStringLiteral("none")), nullptr);
    EXPECT_EQ(findItem(nullptr, QStringLiteral("row")), nullptr);
    EXPECT_TRUE(findAllItems(nullptr, QStringLiteral("row")).isEmpty());
    EXPECT_EQ(pageChild(nullptr, QStringLiteral("row")), nullptr);
}

TEST_F(UiStepsTest, ADeletedRootHeldInAPointerFindsNothing)
{
    QPointer<QQuickItem> column = findItem(root, QStringLiteral("column"));
    ASSERT_TRUE(found(column, QStringLiteral("column")));
    delete column.data();
    EXPECT_TRUE(column.isNull());
    EXPECT_EQ(findItem(column, QStringLiteral("label")), nullptr);
    EXPECT_TRUE(findAllItems(column, QStringLiteral("row")).isEmpty());
    EXPECT_EQ(pageChild(column, QStringLiteral("button")), nullptr);
}

TEST_F(UiStepsTest, AStepOnAMissingItemFailsItsTestNamingTheItemAndTheProgramGoesOn)
{
    closedPage = root;
    delete root.data();
    ASSERT_TRUE(closedPage.isNull());
    EXPECT_FATAL_FAILURE(readTickOfClosedPage(), "no item tick was found");
    EXPECT_FATAL_FAILURE(tap(findItem(closedPage, QStringLiteral("button"))), "no item to tap was found");
    EXPECT_FATAL_FAILURE(tapAt(nullptr, QPointF(1, 1)), "no item to tap was found");
    EXPECT_NONFATAL_FAILURE(render(nullptr, QStringLiteral("ui_steps"), QStringLiteral("none")),
                            "no window to render as none");
}

TEST_F(UiStepsTest, TapClicksTheItemsCentreAndRenderSavesTheWindow)
{
    QQuickItem *button = findItem(root, QStringLiteral("button"));
    ASSERT_TRUE(found(button, QStringLiteral("button")));
    tap(button, 0);
    EXPECT_EQ(root->property("taps").toInt(), 1);
    tapAt(button, QPointF(5, 95));
    EXPECT_EQ(root->property("taps").toInt(), 2);
    // A tap above the button lands on a row: no tap.
    tapAt(button, QPointF(5, -5));
    EXPECT_EQ(root->property("taps").toInt(), 2);
    // The steps that wait for the item to come to rest tap it there.
    tapCentreAtRest(button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("taps").toInt() == 3; }, 1000));
    tapAtRest(button, QPointF(5, 95));
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("taps").toInt() == 4; }, 1000));
    QQuickItem *list = findItem(root, QStringLiteral("list"));
    ASSERT_NO_FATAL_FAILURE(scrollListToEnd(list));
    EXPECT_TRUE(list->property("atYEnd").toBool());
    QStringList entries;
    for (QQuickItem *entry : findAllItems(list, QStringLiteral("entry")))
        entries.append(entry->property("text").toString());
    EXPECT_TRUE(entries.contains(QStringLiteral("entry 9"))) << entries.join(", ").toStdString();

    const QString file = QDir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()))
                             .filePath(QStringLiteral("renders/ui_steps/scene.png"));
    QFile::remove(file);
    const QImage shot = render(&window, QStringLiteral("ui_steps"), QStringLiteral("scene.png"), 0);
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(200, 300));
    EXPECT_EQ(QImage(file).convertToFormat(shot.format()), shot);
    // The rows are in the picture, over the window's background under the button.
    EXPECT_NE(shot.pixelColor(10, 10), shot.pixelColor(10, 290));
}

TEST_F(UiStepsTest, AStepWhoseItemIsDeletedWhileItWaitsFailsNamingTheItemAndTheProgramGoesOn)
{
    // Each waiting step on an item that a timer deletes as soon as the step lets events run.
    const struct
    {
        const char *item;
        void (*step)();
    } cases[] = {
        {"button", [] { tapAtRest(doomed, QPointF(5, 5), 3000); }},
        {"button", [] { tapCentreAtRest(doomed); }},
        {"list", [] { scrollListToEnd(doomed, 3000); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        doomed = findItem(root, QString::fromLatin1(c.item));
        ASSERT_TRUE(found(doomed, QString::fromLatin1(c.item)));
        doomedStep = c.step;
        deleteDoomedSoon();
        EXPECT_FATAL_FAILURE(doomedStep(), std::string("the item ") + c.item + " went away during the step");
        EXPECT_TRUE(doomed.isNull());
        // The scene again for the next case.
        delete root.data();
        ASSERT_NO_FATAL_FAILURE(SetUp());
    }
}

TEST(HeldControllerTest, AStepWhoseControllerGoesAwayDuringAWaitFailsNamingItAndTheProgramGoesOn)
{
    // What happens to the page during the step's wait, and the step's failure (none: it passes).
    const struct
    {
        const char *during;
        void (*action)();
        const char *failure;
    } cases[] = {
        {"the page loads", [] { qobject_cast<ProbePageView *>(pageOnTop)->controller()->loaded = 1; }, nullptr},
        {"the page is freed", [] { delete pageOnTop.data(); },
         "the ProbeController went away during the step: it was freed"},
        {"the page is closed", [] { qobject_cast<ProbePageView *>(pageOnTop)->controller()->closed = true; },
         "the ProbeController went away during the step: its page was closed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.during);
        auto page = std::make_unique<ProbePageView>();
        page->setObjectName(QStringLiteral("/ProbePageView"));
        pageOnTop = page.get();
        duringTheWait = c.action;
        if (c.failure) {
            EXPECT_FATAL_FAILURE(waitUntilTheProbeLoaded(), c.failure);
        } else {
            waitUntilTheProbeLoaded();
        }
        if (pageOnTop.isNull())
            (void)page.release();
    }

    // Another page on top, or none: the step fails naming the page it wanted and what is there.
    OtherPageView other;
    other.setObjectName(QStringLiteral("/OtherPageView"));
    pageOnTop = &other;
    EXPECT_FATAL_FAILURE(waitUntilTheProbeLoaded(),
                         "no controller of ProbePageView: the page on top is /OtherPageView");
    EXPECT_NE(std::string(heldControllerOf<ProbePageView>(nullptr, QString()).stillThere().message())
                  .find("no controller of ProbePageView: the page on top is none"),
              std::string::npos);

    // A controller that stays but never loads: the wait fails naming it.
    ProbePageView stays;
    stays.setObjectName(QStringLiteral("/ProbePageView"));
    pageOnTop = &stays;
    duringTheWait = [] {};
    EXPECT_FATAL_FAILURE(waitUntilTheProbeLoaded(), "the wait on ProbeController ended after 1000 ms unmet");
}

#include "ui_steps_test.moc"
