// The start pages, the confirm dialog and the sheets in a window as the app root shows them:
// rendered to PNG for review by eye (under $BOOTVANE_BIN_DIR/renders/pages_start) and tapped
// through their QML.
#include "support/start_fixture.h"

#include "modules/dev_env_config/controllers/dev_env_config_controller.h"
#include "modules/dev_env_config/views/dev_env_config_view.h"
#include "modules/home/views/home_view.h"
#include "modules/inreview_page/views/inreview_page_view.h"
#include "routes/app_pages.h"
#include "support/page_scene.h"
#include "widgets/dialog_util.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

using pagekit::Navigator;

namespace {

// A message handler is a plain function that cannot carry state, so the list it shares with the
// fixture sits in a function-level static.
QStringList &qmlWarnings()
{
    static QStringList warnings;
    return warnings;
}

// Keeps warnings and worse that mention a .qml file. Nothing is handed on to the previous handler,
// so other messages are dropped while this one is installed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(QLatin1String(".qml")))
        qmlWarnings().append(message);
}

// Shows the pages in a real window and fails a test if QML reported a warning at any point between
// SetUp and the end of the scene, whatever the test itself checked.
class StartPagesRenderTest : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        qmlWarnings().clear();
        // Installed before the scene is shown, so warnings from loading the root are collected
        // too.
        m_previousHandler = qInstallMessageHandler(collectWarnings);
        Navigator::instance().setRoutes(app::AppPages::routes());
        // show returns an error text, empty on success. The pixel positions in the tests assume
        // this window of 390 by 844.
        const QString error = scene.show(390, 844);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void TearDown() override
    {
        // The order matters: the pages go first, the event loop then runs for 50 ms so deferred
        // deletions can finish, and the root goes last. The collecting handler stays in place
        // throughout, so a binding that breaks while a page is torn down also fails the test.
        Navigator::instance().reset();
        QTest::qWait(50);
        scene.root.reset();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_EQ(qmlWarnings(), QStringList());
        StartFixture::TearDown();
    }

    /// Lets transitions finish, then saves the window as <name>.png and returns the picture.
    QImage render(const QString &name) { return scene.render(QStringLiteral("pages_start"), name); }

    // Searches only the view of the topmost route. An open dialog or sheet is that route, so its
    // buttons are found and those of the page beneath are not. Without a route or a view, the
    // search gets a null item.
    [[nodiscard]] QQuickItem *find(const char *name) const
    {
        const auto *route = Navigator::instance().topRoute();
        QQuickItem *item = route && route->view() ? route->view()->item() : nullptr;
        return starttest::findItem(item, QString::fromLatin1(name));
    }

    // Takes window coordinates and scales them to the picture's own pixels: at a ratio of 2, the
    // point (10, 10) is read at (20, 20).
    static QColor pixel(const QImage &image, int x, int y)
    {
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(int(x * ratio), int(y * ratio));
    }

    apptest::PageScene scene;
    // Refers into scene, so it has to be declared after it.
    QQuickWindow &window = scene.window;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(StartPagesRenderTest, SplashShowsTheLogoNearTheBottomOfALightBluePage)
{
    Navigator::instance().offAllNamed(QStringLiteral("/splash-view"), {},
                                      pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    QQuickItem *logo = find("logo");
    ASSERT_NE(logo, nullptr);
    const QImage image = render(QStringLiteral("splash"));
    // A point near the top left corner, well away from the logo, gives the plain page colour.
    EXPECT_EQ(pixel(image, 10, 10), QColor(0xEA, 0xEF, 0xF9));
    const QRectF box = logo->mapRectToScene(QRectF(0, 0, logo->width(), logo->height()));
    // Centred across the width, (390 - 80) / 2 = 155, with 80 left free below: 844 - 80 - 80 puts
    // the top at 684.
    EXPECT_EQ(box, QRectF(155, 844 - 80 - 80, 80, 80));
    EXPECT_TRUE(logo->property("loaded").toBool());
    // The middle of the logo, 155 + 40 and 684 + 40. Any other colour than the page's shows that
    // the picture was really painted.
    EXPECT_NE(pixel(image, 195, 724), QColor(0xEA, 0xEF, 0xF9));
    // The corner is cut round: the page colour shows through.
    EXPECT_EQ(pixel(image, 155, 684), QColor(0xEA, 0xEF, 0xF9));
}

TEST_F(StartPagesRenderTest, ReviewPageRefreshesAndOpensSettingsFromItsTaps)
{
    server.route("POST", "/login/get_review_status", FakeHttpReply::json(R"({"code":0,"data":{"isInReview":true}})"));
    Navigator::instance().offAll(pagekit::builder<app::InreviewPageView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    frame();
    EXPECT_EQ(find("notice")->property("text").toString(), "您的torvi站长账号 已在审核中");
    render(QStringLiteral("inreview_page"));
    tap(find("refreshButton"));
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(starttest::kWaitMs)));
    EXPECT_EQ(server.requests().constLast().path, "/login/get_review_status");
    // The settings icon is tapped next, so the loading overlay has to be gone first.
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, starttest::kWaitMs));
    tap(find("leading"));
    EXPECT_EQ(Navigator::instance().currentRoute(), "/SettingPageView");
}

TEST_F(StartPagesRenderTest, DevPageTicksTheChosenHostAndFiltersTypedProxyText)
{
    Navigator::instance().offAll(pagekit::builder<app::DevEnvConfigView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    frame();
    auto *controller = pagekit::Container::instance().find<app::DevEnvConfigController>().get();
    render(QStringLiteral("dev_env_config"));
    tap(find("baseUrl2"));
    // This fixture sets no presets, so the expected address is read from the controller's own
    // list.
    EXPECT_EQ(controller->currentUrl(), controller->baseUrls().at(2));
    EXPECT_EQ(app::apiBaseUrl(), controller->baseUrls().at(2));
    tap(find("useProxy"));
    EXPECT_TRUE(controller->useProxy());

    QQuickItem *field = find("proxyField");
    tap(field);
    // The field opens with the stored address. Both the field and the controller are emptied, so
    // the result comes from the typed keys alone.
    field->setProperty("text", QString());
    controller->setProxyAddress(QString());
    // The keys spell "10a.0:1.2"; without the letter and the colon, "10.01.2" remains.
    for (const char key : {'1', '0', 'a', '.', '0', ':', '1', '.', '2'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(controller->proxyAddress(), "10.01.2");
    // The filtered text must also come back into the field, or the user would see characters that
    // the controller had dropped.
    EXPECT_EQ(field->property("text").toString(), "10.01.2");
    render(QStringLiteral("dev_env_config_chosen"));
}

TEST_F(StartPagesRenderTest, DialogAndSheetsAnswerTapsOnTheirButtons)
{
    Navigator::instance().offAll(pagekit::builder<app::HomeView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    int confirmed = 0;
    // Options that are not named keep their defaults, so this dialog has its cancel button; the
    // next one turns it off.
    app::DialogUtil::showDialog({.title = QStringLiteral("提示"),
                                 .content = QStringLiteral("确认要更新收货定位?"),
                                 .onConfirm = [&] { ++confirmed; }});
    render(QStringLiteral("dialog"));
    tap(find("backdropCatcher")); // beside the card: nothing closes
    EXPECT_TRUE(Navigator::instance().isDialogOpen());
    tap(find("confirmButton"));
    // One tap runs the callback exactly once, and the dialog closes without the callback having to
    // do so.
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Navigator::instance().isDialogOpen());

    app::DialogUtil::showDialog(
        {.title = QStringLiteral("扫码成功"), .confirmBtnTitle = QStringLiteral("确认并继续"), .showCancel = false});
    render(QStringLiteral("dialog_one_button"));
    tap(find("confirmButton"));
    // Gives the closing dialog time to finish before the next popup opens over the same page.
    QTest::qWait(300);

    QList<int> chosen;
    app::DialogUtil::showCommonSheet({QStringLiteral("骑手"), QStringLiteral("装货"), QStringLiteral("管家")},
                                     [&](int index) { chosen.append(index); });
    render(QStringLiteral("common_sheet"));
    // Choices count from zero, so this is the second entry, "装货", and the callback receives 1.
    tap(find("choice1"));
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    QTest::qWait(300);

    QList<app::MapType> maps;
    app::DialogUtil::showMapSheetWith([&](app::MapType type) { maps.append(type); });
    render(QStringLiteral("map_sheet"));
    tap(find("baiduRow"));
    // Unlike the sheet before, picking a map reports the choice but leaves the sheet open.
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());
    tap(find("cancelRow"));
    // Still one entry: cancelling closes the sheet without calling back.
    EXPECT_EQ(maps, QList<app::MapType>{app::MapType::baidu});
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
}

TEST_F(StartPagesRenderTest, AContentElementGetsTheContentWidthAndItsProperties)
{
    // Deletes its folder when the test ends, so the QML file is there for as long as the dialog
    // may load it.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Consent.qml"));
    QFile qml(file);
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write(R"(import QtQuick
Text {
    required property string sentence
    objectName: "consent"
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font.pixelSize: 15
    text: sentence
}
)");
    // Flushes the text to disk; before that, the QML engine might read an incomplete file.
    qml.close();
    Navigator::instance().offAll(pagekit::builder<app::HomeView>(), {},
                                 pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    const QString sentence = QStringLiteral(
        "我已阅读并同意<b><font color=\"#0855F2\"> 用户协议 </font></b>以及<b><font color=\"#0855F2\"> 隐私政策 </font></b>，未注册的手机号码登录后将自动注册");
    // sentence is a required property, so the element can only be created if its value is passed
    // along with the file.
    app::DialogUtil::showDialog(
        {.contentWidget = app::DialogWidget{QUrl::fromLocalFile(file), {{"sentence", sentence}}},
         .cancelBtnTitle = QStringLiteral("不同意"),
         .confirmBtnTitle = QStringLiteral("同意并登录")});
    QQuickItem *consent = find("consent");
    ASSERT_NE(consent, nullptr);
    // The Text sets no width itself, so these 270 come from the dialog. Without a width, Text.Wrap
    // would have nothing to wrap at and the sentence would stay on one line.
    EXPECT_EQ(consent->width(), 300 - 30);
    EXPECT_GT(consent->height(), 30); // wrapped onto more than one line
    render(QStringLiteral("dialog_content_widget"));
}
