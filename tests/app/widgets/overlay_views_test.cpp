/*
 * Shows and hides the loading overlay and the toast through static CommonUtil calls and checks
 * what the QML layers make of it: place, opacity, colours, and whether clicks reach the page
 * beneath. The calls name no scene; the layers follow state shared by the whole process. A test
 * must therefore end with the loading dismissed and the toast run out, which the fixture does in
 * TearDown() and the application root's test does itself. Fades and picture loading take time, so
 * the start of a change is read directly after the call and its end is waited for.
 */
#include "utils/common_util.h"
#include "widgets/car_loading_new.h"
#include "utils/overlay_state.h"

#include "support/page_scene.h"
#include "support/qml_warning_collector.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"
#include "wait_until.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::CarLoadingNew;
using app::CommonUtil;
using app::OverlayState;

namespace {

// Later siblings lie above earlier ones, so the page's mouse area receives only clicks that the
// overlay and the toast layer both let through, and its counter shows how many did.
constexpr auto kScene = R"(
import QtQuick
import App

Item {
    width: 390
    height: 844

    Rectangle {
        anchors.fill: parent
        color: "white"
    }
    MouseArea {
        objectName: "page"
        property int clicks: 0
        anchors.fill: parent
        onClicked: clicks = clicks + 1
    }
    LoadingOverlay {
        objectName: "overlay"
        anchors.fill: parent
    }
    ToastLayer {
        objectName: "toasts"
        anchors.fill: parent
    }
}
)";

/// A window showing a page under the loading overlay and the toast layer, as the app root does.
class OverlayViewsTest : public ::testing::Test
{
protected:
    // The three lookups need the created tree and so come last. A failing ASSERT here makes
    // googletest skip the test body, so tests can use page, overlay and toasts unchecked.
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("overlay_scene.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(390, 844);
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = root->findChild<QQuickItem *>(QStringLiteral("page"));
        overlay = root->findChild<QQuickItem *>(QStringLiteral("overlay"));
        toasts = root->findChild<QQuickItem *>(QStringLiteral("toasts"));
        ASSERT_TRUE(page && overlay && toasts);
    }

    void TearDown() override
    {
        // Some tests end with the loading still showing, others do not show it at all; the call is
        // made for both. Members are destroyed only after this function, so the scene is alive
        // while the toast runs out, and warnings printed meanwhile are collected.
        CommonUtil::dismissLoading();
        // The toast is process-wide: let it run out before the next test.
        EXPECT_TRUE(waitUntil([] { return !OverlayState::instance().toastVisible(); }));
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    [[nodiscard]] QQuickItem *find(QQuickItem *in, const char *name) const
    {
        return in->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    void click(QPointF at) { QTest::mouseClick(&window, Qt::LeftButton, {}, at.toPoint()); }

    QmlWarningCollector collector;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem *page = nullptr;
    QQuickItem *overlay = nullptr;
    QQuickItem *toasts = nullptr;
};

} // namespace

TEST(OverlayViewLoadTest, EachLayerLoadsWithoutWarnings)
{
    for (const char *file : {"LoadingOverlay.qml", "ToastLayer.qml"}) {
        SCOPED_TRACE(file);
        QmlWarningCollector collector;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/") + QString::fromLatin1(file)));
        std::unique_ptr<QObject> item(component.create());
        ASSERT_TRUE(item) << component.errorString().toStdString();
        EXPECT_EQ(collector.warnings(), QStringList());
    }
}

TEST(AppRootOverlaysTest, LayersAreMadeAtTheirFirstUseAndShowIt)
{
    QmlWarningCollector collector;
    apptest::PageScene scene;
    const QString error = scene.load(*toolkit::Binding::ensureInitialized().qmlEngine(),
                                     "import App\nAppRoot { width: 390; height: 844 }", QStringLiteral("app_root.qml"),
                                     QSize(390, 844));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QQuickItem *root = scene.root.get();
    // Nothing of either layer exists before it is asked for.
    EXPECT_FALSE(findItem(root, QStringLiteral("toast")));
    EXPECT_FALSE(findItem(root, QStringLiteral("loadingBox")));

    // The first toast shows at once, styled and placed, over the page.
    CommonUtil::showToast(QStringLiteral("网络异常"), OverlayState::ToastGravity::Top);
    // No wait lies between the call and this search, so finding the item shows that the layer is
    // made within the call itself.
    QQuickItem *toast = findItem(root, QStringLiteral("toast"));
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(findItem(toast, QStringLiteral("toastText"))->property("text").toString(), QStringLiteral("网络异常"));
    EXPECT_EQ(toast->mapToScene(QPointF(0, 0)).y(), OverlayState::kToastEdgeMargin);
    EXPECT_NEAR(toast->mapToScene(QPointF(toast->width() / 2, 0)).x(), 195, 0.5);

    // The first loading overlay fades in with the car at the centre, under the toast.
    CommonUtil::showLoading();
    QQuickItem *box = findItem(root, QStringLiteral("loadingBox"));
    ASSERT_TRUE(box);
    QQuickItem *overlay = box->parentItem();
    // Read before any wait, while the fade is still at its start. A jump straight to full opacity
    // would fail here.
    EXPECT_LT(overlay->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return overlay->opacity() == 1.0; }));
    EXPECT_EQ(box->mapToScene(QPointF(box->width() / 2, box->height() / 2)), QPointF(195, 422));
    EXPECT_EQ(overlay->size(), QSizeF(390, 844));
    // In QML z orders siblings only, so the values compared are those of the overlay's parent and
    // the toast's grandparent, not of the two items themselves.
    EXPECT_LT(overlay->parentItem()->z(), toast->parentItem()->parentItem()->z());

    // Once made, both stay: dismissed and asked for again, the same items show.
    CommonUtil::dismissLoading();
    ASSERT_TRUE(waitUntil([&] { return !overlay->isVisible(); }));
    ASSERT_TRUE(waitUntil([] { return !OverlayState::instance().toastVisible(); }));
    EXPECT_FALSE(toast->isVisible());
    CommonUtil::showLoading();
    CommonUtil::showToast(QStringLiteral("再试一次"));
    EXPECT_EQ(findItem(root, QStringLiteral("loadingBox")), box);
    EXPECT_TRUE(toast->isVisible());
    ASSERT_TRUE(waitUntil([&] { return overlay->opacity() == 1.0; }));
    // With no fixture to tidy up, the test hides the overlay and lets the toast run out itself, as
    // both states outlive its scene.
    CommonUtil::dismissLoading();
    EXPECT_TRUE(waitUntil([&] { return !overlay->isVisible(); }));
    EXPECT_TRUE(waitUntil([] { return !OverlayState::instance().toastVisible(); }));
    EXPECT_EQ(collector.warnings(), QStringList());
}

TEST_F(OverlayViewsTest, OverlayFadesInWithTheCarAndOutWithoutIt)
{
    EXPECT_FALSE(overlay->isVisible());
    QQuickItem *loader = find(overlay, "carLoader");
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->property("active").toBool());

    CommonUtil::showLoading();
    EXPECT_LT(overlay->opacity(), 1.0); // fades rather than jumps
    ASSERT_TRUE(waitUntil([&] { return overlay->opacity() == 1.0; }));
    // A QPointer becomes null when its object is deleted, so the later check can see the car go; a
    // plain pointer would be left dangling.
    QPointer<CarLoadingNew> car = overlay->findChild<CarLoadingNew *>();
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->running());
    EXPECT_TRUE(waitUntil([&] { return car->ready(); }));
    // The car sits at the centre of the screen.
    const QPointF centre = car->mapToScene(QPointF(car->width() / 2, car->height() / 2));
    EXPECT_EQ(centre, QPointF(195, 422));
    EXPECT_EQ(car->size(), QSizeF(104, 104));

    // Shown twice, one dismiss hides it.
    CommonUtil::showLoading();
    CommonUtil::dismissLoading();
    EXPECT_TRUE(overlay->isVisible()); // still fading out
    ASSERT_TRUE(waitUntil([&] { return !overlay->isVisible(); }));
    EXPECT_FALSE(loader->property("active").toBool());
    // The car may outlive the loader's active flag by a turn of the event loop, hence a wait
    // instead of a direct check.
    EXPECT_TRUE(waitUntil([&] { return car.isNull(); })); // the car and its loops are gone

    // Shown again: a new car, which loads its pictures anew.
    CommonUtil::showLoading();
    // The car is searched for on each poll, because the new one may not exist yet when the wait
    // begins.
    ASSERT_TRUE(waitUntil([&] {
        auto *again = overlay->findChild<CarLoadingNew *>();
        return again && again->ready() && again->running();
    }));
}

TEST_F(OverlayViewsTest, TouchesPassThroughTheOverlayAndTheToast)
{
    CommonUtil::showLoading();
    CommonUtil::showToast(QStringLiteral("请稍候"));
    // The clicks come once the overlay is fully shown. The point (20, 20) misses the car but still
    // lies on the overlay, which fills the window; both clicks have to arrive, hence 2.
    ASSERT_TRUE(waitUntil([&] { return overlay->opacity() == 1.0; }));
    click(QPointF(195, 422)); // on the car and the toast
    click(QPointF(20, 20));
    EXPECT_EQ(page->property("clicks").toInt(), 2);
}

TEST_F(OverlayViewsTest, ToastShowsStyledAtItsGravityAndGoesAway)
{
    QQuickItem *toast = find(toasts, "toast");
    QQuickItem *text = find(toasts, "toastText");
    ASSERT_TRUE(toast && text);
    EXPECT_FALSE(toast->isVisible());

    using Gravity = OverlayState::ToastGravity;
    const struct
    {
        Gravity gravity;
        const char *where;
    } cases[] = {{Gravity::Top, "top"}, {Gravity::Bottom, "bottom"}, {Gravity::Center, "centre"}};
    // Each toast follows the one before without a pause, so the three places also show that a
    // visible toast moves at once to its new gravity.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        CommonUtil::showToast(QStringLiteral("订单已派送"), c.gravity);
        ASSERT_TRUE(toast->isVisible());
        EXPECT_EQ(text->property("text").toString(), QStringLiteral("订单已派送"));
        EXPECT_NEAR(toast->x() + toast->width() / 2, 195, 0.5);
        switch (c.gravity) {
        case Gravity::Top:
            EXPECT_EQ(toast->y(), OverlayState::kToastEdgeMargin);
            break;
        case Gravity::Bottom:
            EXPECT_EQ(toast->y() + toast->height(), 844 - OverlayState::kToastEdgeMargin);
            break;
        case Gravity::Center:
            EXPECT_NEAR(toast->y() + toast->height() / 2, 422, 0.5);
            break;
        }
    }
    // The value is ARGB with an alpha of 0xBB, 187 of 255, so black at about 73 percent.
    EXPECT_EQ(toast->property("color").value<QColor>().rgba(), 0xBB000000u);
    EXPECT_EQ(text->property("color").value<QColor>().rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 14);

    // A long text wraps inside the screen.
    CommonUtil::showToast(QString(200, QLatin1Char('x')));
    EXPECT_LE(toast->width(), 390);
    EXPECT_GE(toast->x(), 0);

    ASSERT_TRUE(waitUntil([&] { return !toast->isVisible(); }));
}

TEST_F(OverlayViewsTest, CarIsDrawnOnScreen)
{
    toolkit::MediaData::instance().setDevicePixelRatio(3);
    CommonUtil::showLoading();
    ASSERT_TRUE(waitUntil([&] {
        auto *car = overlay->findChild<CarLoadingNew *>();
        return overlay->opacity() == 1.0 && car && car->ready();
    }));
    QTest::qWait(50);
    const QImage shot = window.grabWindow();
    toolkit::MediaData::instance().setDevicePixelRatio(1);
    ASSERT_FALSE(shot.isNull());

    // The circle's box (143..247, 370..474) holds the car's blue; outside it the page stays white.
    int coloured = 0;
    // The car is 104 points wide around (195, 422), so the box runs from 195 - 52 = 143 to 195 +
    // 52 = 247. Points are used as pixel positions here, which needs a grab with one pixel per
    // point.
    for (int y = 370; y < 474; ++y) {
        for (int x = 143; x < 247; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // White has equal blue and red and fails this condition, so bare page pixels are not
            // counted. More than 200 must pass out of 104 * 104 = 10816, about 2 percent.
            if (c.blue() > c.red() + 60)
                ++coloured;
        }
    }
    EXPECT_GT(coloured, 200);
    EXPECT_EQ(shot.pixelColor(100, 300), QColor(Qt::white));

    if (const QByteArray dir = qgetenv("BOOTVANE_SCREENSHOT_DIR"); !dir.isEmpty()) {
        shot.copy(120, 350, 150, 150)
            .save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("loading_overlay.png")));
        // The car alone at three pixels per point, as on a phone.
        auto *car = overlay->findChild<CarLoadingNew *>();
        // 312 is 3 * 104. With the ratio set on the image the painter goes on working in points,
        // so a car of 104 points covers the full 312 pixels.
        QImage hires(312, 312, QImage::Format_ARGB32_Premultiplied);
        hires.setDevicePixelRatio(3);
        hires.fill(Qt::white);
        QPainter painter(&hires);
        toolkit::MediaData::instance().setDevicePixelRatio(3);
        car->paint(&painter);
        toolkit::MediaData::instance().setDevicePixelRatio(1);
        painter.end();
        hires.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("car_loading_x3.png")));
    }
}
