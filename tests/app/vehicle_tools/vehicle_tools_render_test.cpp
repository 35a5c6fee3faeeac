// The three pages in a window as the app root shows them: rendered to PNG for review by eye
// (under $BOOTVANE_BIN_DIR/renders/vehicle_tools), typed into and read back from the screen.
#include "vehicle_tools_fixture.h"

#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"
#include "modules/tire_pressure_info/controllers/tire_pressure_info_controller.h"
#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"
#include "support/page_scene_test.h"
#include "widgets/tinted_image.h"


#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <memory>

namespace {

// The same fixture with a window around it: the fake server, the routes and helpers such as
// vehicleArgs() work here as in the other tests.
class VehicleToolsRenderTest : public apptest::ScenePageTest<vehicletoolstest::VehicleToolsFixture>
{
protected:
    // Without `under` the search covers the whole page. A null from an inner find() has the same
    // effect, so a nested lookup whose outer item does not exist searches the page as well.
    [[nodiscard]] QQuickItem *find(const char *name, QQuickItem *under = nullptr) const
    {
        return starttest::findItem(under ? under : page(), QString::fromLatin1(name));
    }

    [[nodiscard]] QString textOf(const char *name, QQuickItem *under = nullptr) const
    {
        QQuickItem *item = find(name, under);
        // An item that cannot be found yields a text naming it, so a comparison fails with that
        // name in its message instead of reading through a null pointer.
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }

    QQuickWindow &window = scene.window;
};

} // namespace

TEST(TintedImageTest, EveryPixelTakesTheTintAndKeepsItsOpacity)
{
    // One pixel for each kind of input: opaque colour, half opaque, fully transparent and opaque
    // white. Multiplying by the tint would give the right result for white but not for the first
    // pixel, so the two together show that the old colour is replaced.
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, QColor(0, 170, 90, 255));
    picture.setPixelColor(1, 0, QColor(10, 20, 30, 128));
    picture.setPixelColor(2, 0, QColor(0, 0, 0, 0));
    picture.setPixelColor(3, 0, QColor(255, 255, 255, 255));
    const QImage tinted =
        app::TintedImage::tinted(picture, QColor(0xF3, 0x41, 0x11)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(0xF3, 0x41, 0x11));
    EXPECT_EQ(tinted.pixelColor(3, 0), QColor(0xF3, 0x41, 0x11));
    // The half-opaque pixel gets a small tolerance, because storing colours multiplied by their
    // opacity and converting back can shift them by a step.
    EXPECT_NEAR(tinted.pixelColor(1, 0).alpha(), 128, 1);
    EXPECT_NEAR(tinted.pixelColor(1, 0).red(), 0xF3, 2);
    // The colour of a fully transparent pixel has no meaning, so its opacity alone is compared.
    EXPECT_EQ(tinted.pixelColor(2, 0).alpha(), 0);
}

TEST_F(VehicleToolsRenderTest, TyrePageShowsTheValuesTintedAndMirroredPerCorner)
{
    server.route("GET", "/veh_manager/get_tire_pressure_info",
                 FakeHttpReply::json(R"({"code":0,"data":{"standardVal":250,"normalMin":200,"normalMax":350,)"
                                     R"("tplf":0,"tplb":99,"tprf":150}})"));
    push(QStringLiteral("/tire-pressure-info"), vehicleArgs(vehicle(301, QStringLiteral("无人车01"))));
    // "99" can come only from the reply, as the page shows "暂无" before it. The picture must not be
    // taken earlier, or it would show the defaults.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("value", find("tyre1")) == "99"; }, kWaitMs));
    const QImage shot = render(QStringLiteral("tire_pressure_info"));
    EXPECT_EQ(textOf("title"), QStringLiteral("无人车01 -望京配送站"));
    EXPECT_TRUE(textOf("standard").contains(QStringLiteral("250kPa")));
    EXPECT_EQ(textOf("range"), QStringLiteral("正常区间 200kPa-350kPa"));
    EXPECT_EQ(textOf("value", find("tyre3")), QStringLiteral("暂无"));
    EXPECT_EQ(find("value", find("tyre1"))->property("color").value<QColor>(), QColor(0xF3, 0x41, 0x11));
    // Left front as drawn, left rear upside down, right front left-to-right, right rear both.
    const std::pair<qreal, qreal> scales[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    // The four corners use the same object names inside, so each picture is looked up under its
    // own tyre.
    for (int i = 0; i < 4; ++i) {
        QQuickItem *picture = find("tyrePicture", find(QStringLiteral("tyre%1").arg(i).toLatin1()));
        ASSERT_NE(picture, nullptr);
        // Two points on the picture's diagonal are mapped to the scene, and the direction between
        // them gives the mirroring. For the right front tyre the second point lands further left
        // but still lower, which is -1 and 1. The size of the scale is not checked.
        const QPointF a = picture->mapToScene(QPointF(0, 0));
        const QPointF b = picture->mapToScene(QPointF(10, 10));
        EXPECT_EQ(b.x() > a.x() ? 1 : -1, scales[i].first) << i;
        EXPECT_EQ(b.y() > a.y() ? 1 : -1, scales[i].second) << i;
    }
    // The amber tyre is drawn in amber somewhere inside its picture.
    QQuickItem *amber = find("tyrePicture", find("tyre2"));
    // This tyre is mirrored, but mapRectToScene() returns an upright rectangle, so the loops below
    // can run from top to bottom and left to right.
    const QRect area = amber->mapRectToScene(QRectF(0, 0, amber->width(), amber->height())).toRect();
    bool found = false;
    // Scene positions are multiplied by the device pixel ratio because the shot is stored in
    // device pixels. Looking at every second point is enough for an area of solid colour. The
    // match is exact, so blended pixels at the edges do not count.
    for (int y = area.top(); y < area.bottom() && !found; y += 2)
        for (int x = area.left(); x < area.right() && !found; x += 2)
            found = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio())
                    == QColor(0xF9, 0xB1, 0x25);
    EXPECT_TRUE(found);
}

TEST_F(VehicleToolsRenderTest, PasswordFieldsTakeOnlySixDigitsOrPointsAndTheFirstHasTheFocus)
{
    push(QStringLiteral("/vehicle-password-edit"),
         vehicleArgs(vehicle(303, QStringLiteral("无人车03"), QStringLiteral("135790"))));
    auto *controller = pagekit::Container::instance().find<app::VehiclePasswordEditController>().get();
    QQuickItem *newField = find("field", find("newPwdRow"));
    ASSERT_NE(newField, nullptr);
    // Key clicks go to the window, which hands them to the item with the focus; keys sent before
    // the field has it would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return newField->hasActiveFocus(); }, kWaitMs));
    EXPECT_EQ(textOf("currentPwd"), QStringLiteral("当前密码: 135790"));
    // The letter is refused, and "12.345" is full after the 5, so the 6 and the 7 are refused too.
    for (const char key : {'1', 'a', '2', '.', '3', '4', '5', '6', '7'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(newField->property("text").toString(), "12.345");
    // The controller has to hold the same filtered text as the field, since savePwd() works from
    // its value.
    EXPECT_EQ(controller->newPwd(), "12.345");
    find("field", find("confirmPwdRow"))->forceActiveFocus();
    for (const char key : {'1', '2', '3', '4', '5', '6'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(controller->confirmPwd(), "123456");
    render(QStringLiteral("vehicle_password_edit"));
}

TEST_F(VehicleToolsRenderTest, OfflineCodePageDrawsACodeThatReadsBackToTheBoxCode)
{
    push(QStringLiteral("/offline-qrcode"));
    auto *controller = pagekit::Container::instance().find<app::OfflineQrcodeController>().get();
    QQuickItem *field = find("boxField");
    ASSERT_NE(field, nullptr);
    // Unlike the password page, this one opens without focus in its field, so the test has to give
    // it the focus before typing.
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_EQ(field->property("text").toString(), "1");

    // Retype the box number: "12" gives box index 11.
    field->forceActiveFocus();
    // The End key puts the cursor behind the "1", so that Backspace removes it. Of the three
    // digits typed next, the last is refused because the field takes two characters.
    QTest::keyClick(&window, Qt::Key_End);
    QTest::keyClick(&window, Qt::Key_Backspace);
    for (const char key : {'1', '2', '3'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(controller->boxNo(), "12");
    EXPECT_EQ(textOf("caption"), QStringLiteral("12号货箱开箱码"));
    const QImage shot = render(QStringLiteral("offline_qrcode"));

    QQuickItem *code = find("qrCode");
    ASSERT_TRUE(code && code->isVisible());
    const QRect area = code->mapRectToScene(QRectF(0, 0, code->width(), code->height())).toRect();
    const qreal ratio = shot.devicePixelRatio();
    // Cut down to the code itself, in device pixels: with a ratio of 2, an item at (10, 20) starts
    // at (20, 40) in the shot. ZXing then sees what is on the screen, not the picture the item was
    // made from.
    const QImage grey =
        shot.copy(QRect(area.topLeft() * ratio, area.size() * ratio)).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view,
                                                    ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(result.isValid());
    // The typed box number 12 becomes index 11 at the end of the code.
    EXPECT_EQ(result.text(), (controller->codePrefix() + "11").toStdString());
    EXPECT_EQ(result.ecLevel(), "L");

    // Emptied: no code, the invitation caption.
    QTest::keyClick(&window, Qt::Key_Backspace);
    // Two steps, from "12" to "1" and then to an empty field. The item is hidden rather than
    // removed, so the pointer found earlier still serves for the check below.
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_FALSE(code->isVisible());
    EXPECT_EQ(textOf("caption"), QStringLiteral("请输入货箱号生成开箱码"));
    render(QStringLiteral("offline_qrcode_empty"));
}
