// The layers and page folders of App hold in its QML: the app's own sources pass the check, and
// the check finds each kind of crossing planted into a small app folder of its own.
#include "qml_boundaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Files = QMap<QString, QString>;

// Runs the check on the real tree. The source root comes from the environment at run time, while
// the qmldir's path is compiled in as a macro.
TEST(AppQmlBoundaries, HoldInTheApp)
{
    const QString app = qEnvironmentVariable("BOOTVANE_SOURCE_DIR") + QStringLiteral("/app");
    // Fatal on purpose: a missing qmldir would read as empty, its types would be unknown, and uses
    // of them would go unnoticed.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(BOOTVANE_APP_QMLDIR))) << BOOTVANE_APP_QMLDIR;
    const qml_boundaries::Report report = qml_boundaries::check(app, QStringLiteral(BOOTVANE_APP_QMLDIR));
    // It read the app: its views, its sources and the types of both kinds.
    EXPECT_GT(report.qmlFiles, 100);
    // These are floors, not exact counts, so the app can grow without touching the test, while a
    // wrong folder, which would give no findings either, still fails.
    EXPECT_GT(report.cppFiles, 300);
    EXPECT_GT(report.types, 200);
    // The message lists the findings one to a line, so a single run shows every crossing to mend.
    EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join(QLatin1Char('\n')).toStdString();
}

/// A small app folder with one file of each kind in each layer, none crossing a boundary: a
/// page (alpha) that uses the kit, the drive, what pages share and its own elements (one of them
/// named as beta's HeaderPanel is in the module, and prefixed there itself), another page (beta)
/// with a row and a controller type, and the app's assembly, which uses any page.
const Files kCleanApp = {
    {QStringLiteral("utils/theme.h"), QStringLiteral("class Theme : public QObject {\n Q_OBJECT\n QML_NAMED_ELEMENT("
                                                     "AppTheme)\n QML_SINGLETON\n};\n")},
    {QStringLiteral("widgets/KitRow.qml"), QStringLiteral("import QtQuick\nRectangle { color: AppTheme.primary }\n")},
    {QStringLiteral("widgets/kit_gauge.h"),
     QStringLiteral(
         "class KitGauge : public QQuickItem\n{\n    Q_OBJECT\n    QML_ELEMENT\n    enum class Mode { A };\n};\n")},
    {QStringLiteral("drive/DrivePanel.qml"), QStringLiteral("import QtQuick\nKitRow { KitGauge {} }\n")},
    {QStringLiteral("drive/drive_dialogs.cpp"),
     QStringLiteral("// Its own panel, not \"qrc:/qt/qml/App/modules/alpha/views/AlphaRow.qml\".\n"
                    "const QUrl title(QStringLiteral(\"qrc:/qt/qml/App/drive/DrivePanel.qml\"));\n")},
    {QStringLiteral("modules/common/shared_controller.h"),
     QStringLiteral("class SharedController : public QObject {\n    Q_OBJECT\n    QML_ELEMENT\n};\n")},
    {QStringLiteral("modules/common/views/SharedList.qml"),
     QStringLiteral("import QtQuick\nItem {\n    required property SharedController controller\n    KitRow {}\n}\n")},
    {QStringLiteral("modules/alpha/views/AlphaView.qml"),
     QStringLiteral("import QtQuick\n"
                    "// BetaRow is beta's: this comment names it, as does the text below.\n"
                    "Item {\n"
                    "    component BetaCard: Rectangle {}\n"
                    "    property string label: \"BetaRow\"\n"
                    "    SharedList {}\n"
                    "    DrivePanel {}\n"
                    "    AlphaRow {}\n"
                    "    HeaderPanel {}\n"
                    "    BetaCard {}\n"
                    "    Loader { source: \"AlphaRow.qml\" }\n"
                    "}\n")},
    {QStringLiteral("modules/alpha/views/AlphaRow.qml"), QStringLiteral("import QtQuick\nKitRow {}\n")},
    {QStringLiteral("modules/alpha/views/HeaderPanel.qml"), QStringLiteral("import QtQuick\nItem {}\n")},
    {QStringLiteral("modules/alpha/views/alpha_view.h"),
     QStringLiteral(
         "#include \"modules/alpha/views/alpha_controller.h\"\n"
         "AlphaView() : PageView(QUrl(QStringLiteral(\"qrc:/qt/qml/App/modules/alpha/views/AlphaView.qml\"))) {}\n")},
    {QStringLiteral("modules/beta/views/BetaRow.qml"), QStringLiteral("import QtQuick\nItem {}\n")},
    {QStringLiteral("modules/beta/views/HeaderPanel.qml"), QStringLiteral("import QtQuick\nItem {}\n")},
    {QStringLiteral("modules/beta/controllers/beta_controller.h"),
     QStringLiteral("class BetaController final : public pagekit::Controller\n{\n    Q_OBJECT\n    QML_ELEMENT\n"
                    "    QML_UNCREATABLE(\"made by its view\")\n};\n")},
    {QStringLiteral("routes/app_pages.cpp"),
     QStringLiteral("QUrl(QStringLiteral(\"qrc:/qt/qml/App/modules/beta/views/BetaRow.qml\"));\n")},
    {QStringLiteral("AppRoot.qml"), QStringLiteral("import QtQuick\nItem { BetaRow {} }\n")},
};

// Nine type entries after three lines that typesOf passes over. HeaderPanel names beta's file and
// alpha's goes by AlphaHeaderPanel, so a bare HeaderPanel in alpha stays clean only because the
// file beside it is found first.
const QString kQmldir = QStringLiteral("module App\n"
                                       "typeinfo App.qmltypes\n"
                                       "prefer :/qt/qml/App/\n"
                                       "AppRoot 1.0 AppRoot.qml\n"
                                       "KitRow 1.0 widgets/KitRow.qml\n"
                                       "DrivePanel 1.0 drive/DrivePanel.qml\n"
                                       "SharedList 1.0 modules/common/views/SharedList.qml\n"
                                       "AlphaView 1.0 modules/alpha/views/AlphaView.qml\n"
                                       "AlphaRow 1.0 modules/alpha/views/AlphaRow.qml\n"
                                       "AlphaHeaderPanel 1.0 modules/alpha/views/HeaderPanel.qml\n"
                                       "BetaRow 1.0 modules/beta/views/BetaRow.qml\n"
                                       "HeaderPanel 1.0 modules/beta/views/HeaderPanel.qml\n");

/// Checks `files` (the clean app with `planted` written over it).
qml_boundaries::Report checkApp(const Files &planted)
{
    // The folder is deleted when this function returns; the report holds its own strings and
    // counts, so it outlives the files it was read from.
    QTemporaryDir root;
    Files files = kCleanApp;
    // A planted path that already exists replaces the clean text, as with drive/drive_dialogs.cpp;
    // a new path adds a file. The rest of the clean app stays around it, so types and paths it
    // names can be resolved.
    files.insert(planted);
    const QDir app(root.filePath(QStringLiteral("app")));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Creates the missing parent folders; opening a file for writing would not, and a folder
        // that already exists is no error.
        QDir().mkpath(QFileInfo(app.filePath(it.key())).path());
        // Declared inside the loop so that each file is flushed and closed at the end of its
        // round, before the check reads it.
        QFile file(app.filePath(it.key()));
        // An EXPECT, because gtest's fatal assertions return without a value and cannot be used in
        // a function that returns a report.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << it.key().toStdString();
        // Written as UTF-8 because the check decodes what it reads as UTF-8.
        file.write(it.value().toUtf8());
    }
    // Placed beside the app folder, not in it, so the walk over the app's files does not meet it.
    QFile qmldir(root.filePath(QStringLiteral("qmldir")));
    EXPECT_TRUE(qmldir.open(QIODevice::WriteOnly));
    qmldir.write(kQmldir.toUtf8());
    // Closed by hand, since the object is still in scope when the check runs and buffered text
    // might not have reached the disk.
    qmldir.close();
    return qml_boundaries::check(app.path(), qmldir.fileName());
}

// The clean app holds near misses as well: BetaRow in a comment and in a label of alpha's view,
// and the URL of alpha's row in a comment of the drive's source. A lexer that let any of them
// through would give a finding here.
TEST(AppQmlBoundariesCheck, PassesAnAppThatKeepsItsBoundaries)
{
    const qml_boundaries::Report report = checkApp({});
    EXPECT_TRUE(report.findings.isEmpty()) << report.findings.join(QLatin1Char('\n')).toStdString();
    // Exact counts, unlike the floors used for the real app, since the files are all known: five
    // of these lie in the two page folders, the others are KitRow, DrivePanel, SharedList and
    // AppRoot.
    EXPECT_EQ(report.qmlFiles, 9);
    // Headers and sources together: five headers, drive_dialogs.cpp and app_pages.cpp.
    EXPECT_EQ(report.cppFiles, 7);
    // The qmldir's nine and the C++ types: AppTheme, KitGauge, SharedController, BetaController.
    EXPECT_EQ(report.types, 13);
}

// One crossing: the file to write into the clean app and the finding it must cause.
struct Planted
{
    // Shown by SCOPED_TRACE when the case fails, as the cases share the same assertions.
    const char *what;
    // Relative to the app folder, like the keys of kCleanApp; its place decides which layer or
    // page the planted text belongs to.
    QString file;
    // The whole content of the file, not an addition to the clean one.
    QString text;
    /// The start of the one finding expected.
    QString finding;
};

// Covers QML types, C++ types, relative paths, folder imports and module URLs, from pages, shared
// code, the kit and the drive, and lastly a file without an owner.
TEST(AppQmlBoundariesCheck, FindsEachCrossingPlanted)
{
    // The planted element lands on the fourth line, after two imports and the opening of Item,
    // which is why the findings built from this text expect ":4:". The import of App carries no
    // string, so it adds no use of its own.
    const QString page = QStringLiteral("import QtQuick\nimport App\nItem {\n    %1\n}\n");
    // Planted files such as AlphaCard.qml are absent from kQmldir: a file is judged by its path,
    // and only the types it uses need an entry.
    const Planted cases[] = {
        {"a page's view uses another page's element", QStringLiteral("modules/alpha/views/AlphaCard.qml"),
         page.arg(QStringLiteral("BetaRow {}")),
         QStringLiteral("app/modules/alpha/views/AlphaCard.qml:4: uses BetaRow, of the page beta "
                        "(app/modules/beta/views/BetaRow.qml): a page uses no other page's QML")},
        {"by the name the module gives it", QStringLiteral("modules/beta/views/BetaCard.qml"),
         page.arg(QStringLiteral("AlphaHeaderPanel {}")),
         QStringLiteral("app/modules/beta/views/BetaCard.qml:4: uses AlphaHeaderPanel, of the page alpha "
                        "(app/modules/alpha/views/HeaderPanel.qml)")},
        {"another page's controller type", QStringLiteral("modules/alpha/views/AlphaCard.qml"),
         page.arg(QStringLiteral("property BetaController other: null")),
         QStringLiteral("app/modules/alpha/views/AlphaCard.qml:4: uses BetaController, of the page beta "
                        "(app/modules/beta/controllers/beta_controller.h)")},
        {"a page's element loaded by its path", QStringLiteral("modules/alpha/views/AlphaCard.qml"),
         page.arg(QStringLiteral("Loader { source: \"../../beta/views/BetaRow.qml\" }")),
         QStringLiteral("app/modules/alpha/views/AlphaCard.qml:4: loads \"../../beta/views/BetaRow.qml\", of the "
                        "page beta (app/modules/beta/views/BetaRow.qml)")},
        {"a page's folder imported", QStringLiteral("modules/alpha/views/AlphaCard.qml"),
         QStringLiteral("import QtQuick\nimport \"../../beta/views\"\nItem {}\n"),
         QStringLiteral("app/modules/alpha/views/AlphaCard.qml:2: imports \"../../beta/views\", of the page beta "
                        "(app/modules/beta/views)")},
        {"what pages share uses a page's element", QStringLiteral("modules/common/views/SharedCard.qml"),
         page.arg(QStringLiteral("AlphaRow {}")),
         QStringLiteral("app/modules/common/views/SharedCard.qml:4: uses AlphaRow, of the page alpha "
                        "(app/modules/alpha/views/AlphaRow.qml): what pages share uses no page's QML")},
        {"the kit's QML uses what pages share", QStringLiteral("widgets/KitList.qml"),
         page.arg(QStringLiteral("required property SharedController controller")),
         QStringLiteral("app/widgets/KitList.qml:4: uses SharedController, of what pages share "
                        "(app/modules/common/shared_controller.h): a layer uses only itself and the layers below "
                        "it")},
        {"the kit's QML uses the drive's", QStringLiteral("widgets/KitList.qml"),
         page.arg(QStringLiteral("DrivePanel {}")),
         QStringLiteral("app/widgets/KitList.qml:4: uses DrivePanel, of the drive (app/drive/DrivePanel.qml)")},
        {"the drive's QML uses a page's", QStringLiteral("drive/DriveCard.qml"),
         page.arg(QStringLiteral("AlphaRow {}")),
         QStringLiteral("app/drive/DriveCard.qml:4: uses AlphaRow, of the page alpha")},
        {"the drive loads a page's QML by its URL", QStringLiteral("drive/drive_dialogs.cpp"),
         QStringLiteral("// The title.\nconst QUrl title(QStringLiteral(\"qrc:/qt/qml/App/modules/alpha/views/"
                        "AlphaRow.qml\"));\n"),
         QStringLiteral("app/drive/drive_dialogs.cpp:2: loads \"qrc:/qt/qml/App/modules/alpha/views/AlphaRow.qml\", "
                        "of the page alpha")},
        {"a page's C++ loads another page's QML", QStringLiteral("modules/alpha/views/alpha_view.h"),
         QStringLiteral("QUrl(QStringLiteral(\"qrc:/qt/qml/App/modules/beta/views/BetaRow.qml\"));\n"),
         QStringLiteral("app/modules/alpha/views/alpha_view.h:1: loads \"qrc:/qt/qml/App/modules/beta/views/"
                        "BetaRow.qml\", of the page beta")},
        {"a QML file in a folder of no layer", QStringLiteral("extras/Extra.qml"), page.arg(QString()),
         QStringLiteral("app/extras/Extra.qml: a folder of no known layer")},
    };
    // Each round builds a fresh app folder, so one case's planted file cannot add a finding to the
    // next.
    for (const Planted &planted : cases) {
        SCOPED_TRACE(planted.what);
        const qml_boundaries::Report report = checkApp({{planted.file, planted.text}});
        // Exactly one finding, so a false alarm fails as surely as a missed crossing. Fatal
        // because first() below needs a non-empty list; a failure here also ends the test before
        // the remaining cases.
        ASSERT_EQ(report.findings.size(), 1) << report.findings.join(QLatin1Char('\n')).toStdString();
        // Compares only the start, so a case may leave out the reason: some spell it out to its
        // end, others stop after the owner or the target.
        EXPECT_TRUE(report.findings.first().startsWith(planted.finding))
            << report.findings.first().toStdString() << "\nexpected to start with\n"
            << planted.finding.toStdString();
    }
}

} // namespace
