// The check that a row shows its figure whole (support/figure_shown.h) on a scene of its own: a
// figure cut or missing fails with a message that says what the row showed, and a megabyte text
// under the row, or a megabyte figure, is quoted by its start and its length, not whole.
#include "support/figure_shown.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The name spans 0 to 60 and the figure 60 to 100, the cell's right edge. Both widths are fixed,
// so a text too long for its place is elided rather than drawn past the cell, and a failure here
// comes from the cut.
constexpr auto kFigureCellScene = R"(
import QtQuick

Row {
    width: 200
    height: 20
    Item {
        objectName: "cell"
        width: 100
        height: 20
        Text { objectName: "name"; width: 60; elide: Text.ElideRight }
        Text { objectName: "figure"; x: 60; width: 40; elide: Text.ElideRight }
    }
}
)";

class FigureShownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QQmlComponent component(&engine);
        component.setData(kFigureCellScene, QUrl(QStringLiteral("qrc:/figure_shown_test.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window.resize(200, 100);
        // This sets the visual parent only; the unique_ptr still owns the root item.
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        cell = findItem(root.get(), QStringLiteral("cell"));
        ASSERT_NE(cell, nullptr);
    }

    void show(const QString &name, const QString &figure)
    {
        findItem(cell, QStringLiteral("name"))->setProperty("text", name);
        findItem(cell, QStringLiteral("figure"))->setProperty("text", figure);
        // Runs the event loop, so that layout work queued by the new texts is done before their
        // state is read.
        QTest::qWait(20);
    }

    /// The messages of the failures expectEachFigureWhole reports for `figure` in the cell.
    QStringList failuresFor(const QString &figure)
    {
        ::testing::TestPartResultArray results;
        {
            // Failures go to the array instead of failing the running test. The reporter's scope
            // must end before the caller's own checks, or those would be swallowed too.
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            expectEachFigureWhole({cell}, {figure});
        }
        QStringList messages;
        for (int i = 0; i < results.size(); ++i)
            messages.append(QString::fromStdString(results.GetTestPartResult(i).message()));
        return messages;
    }

    // Members are destroyed in reverse order: the items go before the window that shows them, and
    // the engine that created them goes last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *cell = nullptr;
};

} // namespace

TEST_F(FigureShownTest, AWholeFigurePassesAndACutOneFailsNamingWhatTheCellShowed)
{
    show(QStringLiteral("美团"), QStringLiteral("97.5%"));
    EXPECT_TRUE(figureShown(cell, QStringLiteral("97.5%")).whole);
    EXPECT_EQ(failuresFor(QStringLiteral("97.5%")), QStringList());

    // Ten characters do not fit in 40 pixels. The text property still holds the full figure, so
    // only the truncated flag makes this case fail.
    show(QStringLiteral("美团"), QStringLiteral("1234567.5%"));
    const QStringList failures = failuresFor(QStringLiteral("1234567.5%"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).contains(QStringLiteral("1234567.5%"))) << failures.at(0).toStdString();
    EXPECT_TRUE(failures.at(0).contains(QStringLiteral("[cut]"))) << failures.at(0).toStdString();
}

TEST_F(FigureShownTest, AHugeTextOrFigureIsQuotedByItsStartAndItsLength)
{
    constexpr qsizetype kHuge = 200'000;
    // 199,999 nines and the percent sign make exactly kHuge characters, the length the message
    // must name.
    const QString hugeFigure = QString(kHuge - 1, QLatin1Char('9')) + QLatin1Char('%');
    const struct
    {
        const char *name;
        QString shownName;
        QString shownFigure;
        QString lookedFor;
    } cases[] = {
        {"a huge name beside another figure", QString(kHuge, QLatin1Char('n')), QStringLiteral("97.5%"),
         QStringLiteral("90.0%")},
        {"a huge figure cut", QStringLiteral("美团"), hugeFigure, hugeFigure},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(c.shownName, c.shownFigure);
        const QStringList failures = failuresFor(c.lookedFor);
        ASSERT_EQ(failures.size(), 1);
        const QString &message = failures.at(0);
        // In the second case the figure is quoted twice, as the one expected and as the one looked
        // at: each takes 160 characters plus a 21-character ending, 362 in all, which leaves ample
        // room for gtest's own wording.
        EXPECT_LT(message.size(), 1000) << message.left(300).toStdString() << "… (" << message.size() << ")";
        EXPECT_TRUE(message.contains(QStringLiteral("(%1 characters)").arg(kHuge))) << message.left(1000).toStdString();
    }
}
