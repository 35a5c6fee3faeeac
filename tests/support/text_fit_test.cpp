// The check that every text fits its place (support/text_fit.h), on small scenes of rows as the
// pages build them: each scene either fits or shows the one fault a person would see.
#include "support/qstring_printer.h"
#include "support/text_fit.h"
#include "support/visual_tree.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

/// A long line, as a server name cut at its bound still is.
constexpr auto kLong = "\"Wangjing community east gate building 7 unit 3 room 1201 by the north door\"";

// One row of the table that fitCases() returns. ValuesIn turns each row into a test of its own,
// and the test body reads the row back through GetParam(). The rows are brace-initialised by
// position, so a new field belongs at the end with a default, or every row changes meaning.
struct FitCase
{
    // Printed on a failure and also turned into the test's name, where just letters and digits
    // survive. Two names that differ only in punctuation, spacing or the capitals that start their
    // words would collide, and googletest refuses duplicate names.
    const char *name;
    /// The scene's items, inside a 200 x 100 root; "ICON" stands for a 16 x 16 picture's URL.
    QString items;
    /// A part of a fault the check must report; empty when the scene fits.
    const char *fault;
    // Left out by the rows that need no exception. Rows that name an overlap, a fade or an elided
    // text as meant, or that ask for the ordinary lengths, pass it as the fourth value.
    TextFitRules rules = {};
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing parameter would be printed as the raw bytes of the struct.
void PrintTo(const FitCase &fit, std::ostream *out)
{
    *out << fit.name;
}

// Puts the long line in place of the LONG token. kLong carries its own quotation marks, so "text:
// LONG" becomes a complete QML string literal. The replacement is plain, case-sensitive text: "a
// long tag" stays as it is, while capital LONG inside a name or a text would be replaced too. ICON
// is left alone here, because the picture's path is known only once the suite has been set up,
// after this table is built.
QString scene(const char *items)
{
    // The scenes hold Chinese labels, so they are read as UTF-8; reading them as Latin-1 would
    // change the characters and with them the measured widths.
    return QString::fromUtf8(items).replace(QStringLiteral("LONG"), QString::fromLatin1(kLong));
}

// Many scenes come in pairs that differ in one property, so that a rule is tested from both sides.
// Keep the other values equal when editing one of a pair. The expected fault text is built from
// the objectName values in the scene, so renaming an item means changing its fault string as well.
std::vector<FitCase> fitCases()
{
    // The positions are chosen against the 200 x 100 root. The elided name takes 184 and its icon
    // 16, exactly 200. A name 150 wide reaches 30 under a tag that starts at x 120, while one 116
    // wide stops 4 short of it. In the three bar scenes the label sits at 60 + 10 = 70, the same
    // height as the community name, so only the bar's fill and the Flickable decide the result.
    return {
        {"an elided name left of its icon fits",
         scene(R"(Row { width: 200; Text { width: 184; text: LONG; elide: Text.ElideRight }
                        Image { objectName: "phoneIcon"; source: ICON } })"),
         ""},
        {"a name in a row with no width runs under its icon",
         scene(R"(Text { objectName: "name"; text: "a name of some length" }
                  Image { objectName: "phoneIcon"; x: 60; source: ICON })"),
         "name lies over phoneIcon"},
        {"a line with no width runs out of the window", scene(R"(Text { objectName: "name"; text: LONG })"),
         "name runs out of the window"},
        {"a right-anchored line runs left out of the window",
         scene(R"(Text { objectName: "countdown"; anchors.right: parent.right; text: LONG })"),
         "countdown runs out of the window"},
        {"a right-aligned line in a narrow box starts off the window",
         scene(
             R"(Text { objectName: "shiftTime"; x: 100; width: 100; horizontalAlignment: Text.AlignRight; text: LONG })"),
         "shiftTime runs out of the window"},
        {"a title over its neighbour's text",
         scene(R"(Text { objectName: "title"; width: 150; text: "a title of twenty" }
                  Text { objectName: "time"; x: 60; text: "12:00" })"),
         "title lies over time"},
        {"a line cut mid-character by its row's clip",
         scene(R"(Item { objectName: "row"; width: 120; height: 20; clip: true
                        Text { objectName: "butlers"; text: LONG } })"),
         "butlers in row is cut sideways by row"},
        {"a line cut by its own clip", scene(R"(Text { objectName: "butlers"; width: 120; clip: true; text: LONG })"),
         "butlers is cut sideways by its own clip"},
        {"a tab cut at the edge of a strip that scrolls sideways is scrolled away, not cut",
         scene(R"(Flickable { width: 200; height: 30; clip: true; contentWidth: 600
                             Text { x: 150; text: "a tab of some width" } })"),
         ""},
        {"a line cut at the edge of a pager at rest is cut",
         scene(R"(ListView { width: 200; height: 30; clip: true; orientation: ListView.Horizontal
                             snapMode: ListView.SnapOneItem; model: 2
                             delegate: Item { width: 200; height: 30
                                              Text { objectName: "tag"; text: LONG } } })"),
         "tag is cut sideways by QQuickListView"},
        {"a fade named as meant", scene(R"(Item { width: 120; height: 20; clip: true
                        Text { objectName: "customer"; text: LONG } })"),
         "", TextFitRules{{}, {QStringLiteral("customer")}}},
        {"a fade named as meant still counts the clips further out",
         scene(R"(Item { objectName: "row"; width: 120; height: 20; clip: true
                        Text { objectName: "customer"; width: 300; clip: true; text: LONG } })"),
         "customer in row is cut sideways by row", TextFitRules{{}, {QStringLiteral("customer")}}},
        {"a text on its button's picture",
         scene(R"(Image { width: 200; height: 40; source: ICON; fillMode: Image.Stretch
                         Text { anchors.centerIn: parent; text: "确定" } })"),
         ""},
        {"a badge on its icon, named as meant", scene(R"(Image { objectName: "bell"; y: 10; source: ICON
                         Text { objectName: "badge"; x: 8; y: -4; text: "99" } })"),
         "", TextFitRules{{{QStringLiteral("badge"), QStringLiteral("bell")}}, {}}},
        {"a stamp named as meant over whatever it covers",
         scene(R"(Text { objectName: "title"; text: "a title of twenty" }
                  Image { objectName: "stamp"; x: 20; source: ICON })"),
         "", TextFitRules{{{QStringLiteral("stamp"), QString()}}, {}}},
        {"a badge on its icon not named", scene(R"(Image { objectName: "bell"; y: 10; source: ICON
                         Text { objectName: "badge"; x: 8; y: -4; text: "99" } })"),
         "badge in bell lies over bell"},
        {"hidden, transparent and scrolled-away texts are not drawn", scene(R"(Text { text: "a title" }
                  Text { visible: false; text: LONG }
                  Text { opacity: 0; text: LONG }
                  Item { width: 200; height: 50; clip: true
                         Text { y: 60; text: LONG } })"),
         ""},
        {"a row scrolled under a bar with a fill of its own is not seen",
         scene(R"(Flickable { width: 200; height: 100; contentHeight: 300
                             Text { objectName: "communities"; y: 70; text: "a community name" } }
                  Rectangle { objectName: "bar"; y: 60; width: 200; height: 40; color: "white"
                              Text { objectName: "dispatchLabel"; y: 10; text: "a community name" } })"),
         ""},
        {"a row under a bar with no fill shows through it",
         scene(R"(Flickable { width: 200; height: 100; contentHeight: 300
                             Text { objectName: "communities"; y: 70; text: "a community name" } }
                  Rectangle { objectName: "bar"; y: 60; width: 200; height: 40; color: "transparent"
                              Text { objectName: "dispatchLabel"; y: 10; text: "a community name" } })"),
         "communities lies over dispatchLabel in bar"},
        {"a bar that does not scroll over a text that does not scroll either hides a fault",
         scene(R"(Text { objectName: "communities"; y: 70; text: "a community name" }
                  Rectangle { objectName: "bar"; y: 60; width: 200; height: 40; color: "white"
                              Text { objectName: "dispatchLabel"; y: 10; text: "a community name" } })"),
         "communities lies over dispatchLabel in bar"},
        {"a name running under the filled tag after it in its own row",
         scene(R"(Flickable { width: 200; height: 100; contentHeight: 300
                             Item { objectName: "row"; width: 200; height: 20
                                    Text { objectName: "name"; width: 150; elide: Text.ElideRight; text: LONG }
                                    Rectangle { objectName: "tag"; x: 120; width: 60; height: 20; color: "orange"
                                                Text { anchors.centerIn: parent; text: "自营" } } } })"),
         "name in row runs under tag"},
        {"a name ending before its tag", scene(R"(Item { width: 200; height: 20
                        Text { width: 116; elide: Text.ElideRight; text: LONG }
                        Rectangle { x: 120; width: 60; height: 20; color: "orange"
                                    Text { anchors.centerIn: parent; text: "自营" } } })"),
         ""},
        {"a wrapped text cut at its foot by its row's clip",
         scene(R"(Item { objectName: "row"; width: 200; height: 30; clip: true
                        Text { objectName: "address"; width: 200; wrapMode: Text.Wrap; text: LONG } })"),
         "address in row is cut vertically by row"},
        {"a row at the foot of a list that scrolls is scrolled away, not cut",
         scene(R"(ListView { width: 200; height: 50; clip: true; model: 6
                             delegate: Text { width: 200; height: 20; text: "row " + index } })"),
         ""},
        {"a row at the foot of a list in a pager's clip is scrolled away, not cut",
         scene(R"(Item { width: 200; height: 50; clip: true
                        ListView { anchors.fill: parent; model: 6
                                   delegate: Text { width: 200; height: 20; text: "row " + index } } })"),
         ""},
        {"a wrapped text running below the window", scene(R"(Text { objectName: "address"; y: 70; width: 200
                                                                    wrapMode: Text.Wrap; text: LONG })"),
         "address runs out of the window"},
        {"receivers running past the foot of their card",
         scene(R"(Rectangle { objectName: "stopCard"; width: 200; height: 60; color: "white"
                             Column { y: 30
                                      Repeater { model: 3
                                                 Text { objectName: "receiverLine"; text: "receiver " + index } } } })"),
         "receiverLine in stopCard runs past its background stopCard at the bottom"},
        {"a label wider than its tag",
         scene(R"(Rectangle { objectName: "tag"; x: 80; width: 30; height: 20; color: "orange"
                             Text { objectName: "tagText"; anchors.centerIn: parent; text: "a long tag" } })"),
         "tagText in tag runs past its background tag at the left/right"},
        {"a framed tag that holds its label",
         scene(R"(Rectangle { x: 20; width: 120; height: 24; color: "transparent"; border.color: "orange"
                             Text { anchors.centerIn: parent; text: "a short tag" } })"),
         ""},
        {"a label beside its dot is not on the dot",
         scene(R"(Rectangle { y: 10; width: 8; height: 8; radius: 4; color: "green"
                             Text { x: 12; y: -4; text: "online" } })"),
         ""},
        {"a wrapped text over the divider under its row",
         scene(R"(Text { objectName: "remark"; width: 200; height: 20; wrapMode: Text.Wrap; text: LONG }
                  Rectangle { objectName: "divider"; y: 20; width: 200; height: 0.5; color: "#dddddd" })"),
         "remark lies over a divider line divider"},
        {"a line above its divider", scene(R"(Item { width: 200; height: 30
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "a short line" } }
                  Rectangle { y: 30; width: 200; height: 0.5; color: "#dddddd" })"),
         ""},
        {"an elided figure at the ordinary lengths",
         scene(R"(Text { objectName: "rate"; width: 50; elide: Text.ElideRight; text: "自营商城97.5%" })"),
         "rate is elided", TextFitRules{{}, {}, 2.0, true, {}}},
        {"an elided text named as meant at the ordinary lengths",
         scene(R"(Text { objectName: "rate"; width: 50; elide: Text.ElideRight; text: "自营商城97.5%" })"), "",
         TextFitRules{{}, {}, 2.0, true, {QStringLiteral("rate")}}},
        {"an elided text at any length", scene(R"(Text { width: 50; elide: Text.ElideRight; text: LONG })"), ""},
        {"a fade that cuts its text at the ordinary lengths", scene(R"(Item { width: 120; height: 20; clip: true
                        Text { objectName: "customer"; text: LONG } })"),
         "customer fades out", TextFitRules{{}, {QStringLiteral("customer")}, 2.0, true, {}}},
        {"a wrapped paragraph stays in its width", scene(R"(Text { width: 200; wrapMode: Text.Wrap; text: LONG })"),
         ""},
    };
}

// The picture is written once for the whole suite, while each test builds its own engine, scene
// and window, so no scene can affect the next one.
class TextFitTest : public ::testing::TestWithParam<FitCase>
{
protected:
    // Runs once, before the first scene. It returns void because ASSERT_TRUE leaves the function
    // with a plain return.
    static void SetUpTestSuite()
    {
        icons = std::make_unique<QTemporaryDir>();
        // An Image with no size of its own takes that of its source, so scenes placing things
        // around the icon depend on these 16 x 16 pixels. A badge at x 8, for example, starts at
        // the middle of its bell.
        QImage icon(16, 16, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels; the fill gives the picture defined, opaque
        // content.
        icon.fill(Qt::darkGreen);
        ASSERT_TRUE(icon.save(icons->filePath(QStringLiteral("icon.png"))));
    }
    // Destroying the QTemporaryDir deletes the folder and the picture in it, here instead of
    // during static destruction at program exit.
    static void TearDownTestSuite() { icons.reset(); }

    // Static because the suite's set-up and tear-down are static; it is null before the first and
    // after the second.
    static inline std::unique_ptr<QTemporaryDir> icons;
};

// Builds the row's items into a real window, collects the faults and compares them with the row.
// The ASSERT steps stop a scene that could not be built or shown, so it is never judged as one
// that fits.
TEST_P(TextFitTest, ASceneFitsOrShowsItsFault)
{
    const FitCase &fit = GetParam();
    QString items = fit.items;
    // The token becomes a quoted file URL. A bare path would be resolved against the component's
    // qrc base URL and the picture would not load.
    items.replace(
        QStringLiteral("ICON"),
        QStringLiteral("\"%1\"").arg(QUrl::fromLocalFile(icons->filePath(QStringLiteral("icon.png"))).toString()));
    // The order of these locals matters, as they are destroyed in reverse: the window first, then
    // the root item, the component and last the engine, which must outlive the objects created
    // from it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The root has the same size as the window below, so leaving one means leaving the other. The
    // items go in through a single arg() call, which does not scan inserted text again, so the
    // percent sign in "97.5%" stays as written.
    component.setData(QStringLiteral("import QtQuick\nItem { width: 200; height: 100\n%1\n}").arg(items).toUtf8(),
                      QUrl(QStringLiteral("qrc:/text_fit_test.qml")));
    // create() without a parent leaves ownership with the caller. On a QML error it returns null,
    // the cast passes that on, and the next line reports the component's errors.
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(200, 100);
    // This makes the scene part of what the window shows but does not hand over ownership; the
    // unique_ptr still deletes the root.
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The search starts at the window's content item, so the scene's root is itself among the
    // items under it.
    const QStringList faults = textFitFaultsAtRest([&] { return window.contentItem(); }, fit.rules, 500);
    if (QString::fromLatin1(fit.fault).isEmpty()) {
        // Comparing with an empty list, instead of asking isEmpty(), makes a failure print the
        // faults that were found.
        EXPECT_EQ(faults, QStringList()) << fit.name;
    } else {
        // One fault containing the expected part is enough. A scene may report further faults and
        // still pass, so these rows do not prove that the named fault is the only one.
        EXPECT_TRUE(std::any_of(faults.cbegin(), faults.cend(),
                                [&](const QString &fault) { return fault.contains(QString::fromLatin1(fit.fault)); }))
            << fit.name << ": " << faults.join(QStringLiteral("\n")).toStdString();
    }
}

// An empty list means "fits", so a check that had nothing to look at must return a fault;
// otherwise a page that failed to load would pass unnoticed.
TEST(TextFitMissingPage, ACheckOfNoPageFails)
{
    EXPECT_FALSE(textFitFaults(nullptr).isEmpty()) << "a null root";
    // The cast gives the lambda the return type QQuickItem *; a bare nullptr would make it
    // std::nullptr_t.
    EXPECT_FALSE(textFitFaultsAtRest([] { return static_cast<QQuickItem *>(nullptr); }, {}, 100).isEmpty())
        << "a page that never came";

    QQuickItem windowless;
    // Owned by windowless through the QObject parent, so it is not deleted here.
    auto *line = new QQuickItem(&windowless);
    line->setParentItem(&windowless);
    EXPECT_FALSE(textFitFaults(&windowless).isEmpty()) << "an item in no window";

    QQuickWindow window;
    window.resize(200, 100);
    // Declared after the window so that it is destroyed first. It is a child of the content item,
    // and if the window went first it would delete this stack object.
    QQuickItem page(window.contentItem());
    page.setSize(QSizeF(200, 100));
    EXPECT_FALSE(textFitFaults(&page).isEmpty()) << "a page that shows no text";
    // The same page again, now hidden explicitly, so it differs from the check above only in
    // visibility.
    page.setVisible(false);
    EXPECT_FALSE(textFitFaults(&page).isEmpty()) << "a page that is hidden";
}

// The last argument builds each test's name from the row's name, since googletest accepts only
// letters, digits and underscores there. Words are joined with capitals: "a name in a row with no
// width" starts as "ANameInARowWithNoWidth".
INSTANTIATE_TEST_SUITE_P(Scenes, TextFitTest, ::testing::ValuesIn(fitCases()),
                         [](const ::testing::TestParamInfo<FitCase> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             QString out;
                             // Starts true so that the first letter is a capital too.
                             bool upper = true;
                             for (QChar c : name) {
                                 if (c.isLetterOrNumber()) {
                                     out.append(upper ? c.toUpper() : c);
                                     upper = false;
                                 } else {
                                     // Any other character is dropped and makes the next letter a
                                     // capital. A comma followed by a space sets the flag twice
                                     // with the same effect as once, and "neighbour's" becomes
                                     // "NeighbourS".
                                     upper = true;
                                 }
                             }
                             return out.toStdString();
                         });

} // namespace
