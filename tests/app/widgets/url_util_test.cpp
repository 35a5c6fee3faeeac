/*
 * Checks the UrlUtil helpers that turn coordinates and phone numbers into text and links, as
 * tables of input and expected output, and the flows that open a sheet or dialog and then pass a
 * link to the platform. Each flow test starts on a single blank page, puts a FakeUrlLauncher in
 * place before calling UrlUtil, and presses buttons through the state object of the view on top.
 * It then compares the links the launcher was asked about with those it launched. Launches are
 * awaited with waitUntil, so they need not happen inside the button call.
 */
#include "widgets/url_util.h"

#include "support/qstring_printer.h"
#include "app/widgets/wait_until.h"
#include "fake_url_launcher.h"
#include "pagekit/container.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using app::ConfirmDialogView;
using app::MapSheetView;
using app::MapType;
using app::UrlUtil;
using pagekit::Navigator;
using namespace Qt::Literals::StringLiterals;

namespace {

// How long the event loop runs before a test accepts that no launch is coming. An absence has no
// condition to wait for, so too short a time would let a late launch go unnoticed.
constexpr auto kQuiet = std::chrono::milliseconds(300);

/// A blank page with the dialogs and sheets of UrlUtil above it, and a fake URL launcher.
class UrlUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The navigator and the container are shared by the whole process, so pages left by an
        // earlier test would upset the depth checks.
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
        Navigator::instance().to([] { return std::make_unique<BlankPage>(); });
        // Depth 1 is the baseline: the tests read it later as "no dialog or sheet is open". A
        // failure here also keeps the test body from running.
        ASSERT_EQ(Navigator::instance().depth(), 1);
    }

    void TearDown() override
    {
        // Some tests end with the map chooser still open, so it has to be cleared here too.
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
    }

    /// The open confirm dialog's texts, as "title|content".
    static QString dialogTexts()
    {
        // With no confirm dialog on top this gives a null string, which fails the comparison with
        // the expected texts instead of crashing the test.
        auto *dialog = topViewAs<ConfirmDialogView>();
        return dialog ? dialog->state()->title() + u'|' + dialog->state()->content() : QString();
    }
};

} // namespace

// The text must have enough digits to give back the same double and no more, so 0.1 + 0.2 needs
// all 17. Very small and very large values are written out without an exponent, and negative zero
// keeps its sign.
TEST(UrlUtilDecimalText, ShortestRoundTripWithPointZeroOnWholeNumbers)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {39.9, "39.9"},
        {116.0, "116.0"},
        {116.397128, "116.397128"},
        {-33.5, "-33.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-7, "0.0000001"},
        {1e21, "1000000000000000000000.0"},
        {22.543096, "22.543096"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlUtil::decimalText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(UrlUtilDecimalText, ReadsBackAsTheSameValue)
{
    // These values sit at the edges: the next double above 40, the smallest positive double and
    // the largest finite one. The comparison below is exact, so losing a single significant digit
    // fails.
    for (double value : {39.90000000000001, 116.39712800000001, 1.0 / 3.0, 123456.789e-3, std::nextafter(40.0, 41.0),
                         5e-324, std::numeric_limits<double>::max()}) {
        const QString text = UrlUtil::decimalText(value);
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        EXPECT_EQ(text.toDouble(), value) << text.toStdString();
    }
}

// Both links carry latitude before longitude, amap as two parameters and baidu as one pair joined
// by a comma. Whole degrees keep their ".0", as in decimalText.
TEST(UrlUtilNavigationUrl, BuildsTheMapAppsRidingLinks)
{
    EXPECT_EQ(UrlUtil::navigationUrl(MapType::amap, 39.9, 116.0),
              u"amapuri://openFeature?featureName=OnRideNavi&rideType=elebike&sourceApplication=vantorel"
              u"&lat=39.9&lon=116.0&dev=0"_s);
    EXPECT_EQ(UrlUtil::navigationUrl(MapType::baidu, 39.9, 116.0),
              u"baidumap://map/direction?destination=39.9,116.0&coord_type=gcj02&title=aaaaaaa"
              u"&content=aaaaaaa&mode=riding&src=ios.baidu.openAPIdemo"_s);
}

// Characters are filtered one by one, not cut off at the first bad one: "10086?body=x&call=1"
// keeps 10086 and the final 1, giving 100861. A leading plus, the star and the hash survive.
TEST(UrlUtilTelUrl, KeepsOnlyDialableCharacters)
{
    const struct
    {
        const char16_t *number;
        const char16_t *dialable;
        // Empty when no dialable character is left: the URL is then empty too, not a bare "tel:".
        const char *url;
    } cases[] = {
        {u"13800138000", u"13800138000", "tel:13800138000"},
        {u"138 0013-8000", u"13800138000", "tel:13800138000"},
        {u"+86 (138) 0013 8000", u"+8613800138000", "tel:+8613800138000"},
        {u"*123#", u"*123#", "tel:*123%23"},
        {u"10086?body=x&call=1", u"100861", "tel:100861"},
        {u"10086/../../sms:1", u"100861", "tel:100861"},
        {u"１３８００", u"", ""}, // full-width digits are not dialled
        {u"无", u"", ""},
        {u"", u"", ""},
    };
    for (const auto &c : cases) {
        const QString number = QString::fromUtf16(c.number);
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(UrlUtil::dialableNumber(number), QString::fromUtf16(c.dialable));
        EXPECT_EQ(UrlUtil::telUrl(number).toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
    }
    // An unescaped hash would start a fragment and drop out of the number. Null means there is no
    // fragment at all, not merely an empty one.
    EXPECT_TRUE(UrlUtil::telUrl(u"*123#"_s).fragment().isNull());
}

TEST_F(UrlUtilTest, OpenNavLaunchesTheChosenAppAndKeepsTheChooserOpen)
{
    FakeUrlLauncher launcher({u"amapuri"_s, u"baidumap"_s});
    UrlUtil::openNav(39.9, 116.0);
    auto *sheet = topViewAs<MapSheetView>();
    ASSERT_TRUE(sheet);

    sheet->state()->chooseAmap();
    ASSERT_TRUE(waitUntil([&] { return launcher.launched().size() == 1; }));
    // The link reaches the platform exactly as written ("openFeature" keeps its capital F).
    EXPECT_EQ(launcher.launched().first(),
              u"amapuri://openFeature?featureName=OnRideNavi&rideType=elebike&sourceApplication=vantorel"
              u"&lat=39.9&lon=116.0&dev=0"_s);
    // Exactly one question went out for the launch, with the very same link.
    EXPECT_EQ(launcher.asked(), launcher.launched());

    sheet->state()->chooseBaidu();
    ASSERT_TRUE(waitUntil([&] { return launcher.launched().size() == 2; }));
    EXPECT_EQ(launcher.launched().last(),
              u"baidumap://map/direction?destination=39.9,116.0&coord_type=gcj02&title=aaaaaaa"
              u"&content=aaaaaaa&mode=riding&src=ios.baidu.openAPIdemo"_s);
    // The same sheet object is still on top, which is why a second app could be chosen without
    // calling openNav again.
    EXPECT_EQ(topViewAs<MapSheetView>(), sheet);
}

TEST_F(UrlUtilTest, OpenNavSaysTheAppIsNotInstalledWhenNothingOpensIt)
{
    // No scheme can be opened here, so a link is asked about but never launched.
    FakeUrlLauncher launcher({});
    UrlUtil::openNav(22.543096, 114.057865);
    auto *sheet = topViewAs<MapSheetView>();
    ASSERT_TRUE(sheet);

    sheet->state()->chooseBaidu();
    ASSERT_TRUE(waitUntil([] { return topViewAs<ConfirmDialogView>() != nullptr; }));
    EXPECT_EQ(dialogTexts(), u"提示|未安装该地图"_s);
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(launcher.asked().size(), 1);
    // The closing "&" pins the end of the longitude, so extra digits would fail.
    EXPECT_TRUE(launcher.asked().first().startsWith(u"baidumap://map/direction?destination=22.543096,114.057865&"));
    EXPECT_TRUE(launcher.launched().isEmpty());

    // Either button only closes the notice; the chooser stays.
    topViewAs<ConfirmDialogView>()->state()->confirmTapped();
    EXPECT_EQ(topViewAs<MapSheetView>(), sheet);
    sheet->state()->chooseAmap();
    ASSERT_TRUE(waitUntil([] { return topViewAs<ConfirmDialogView>() != nullptr; }));
    topViewAs<ConfirmDialogView>()->state()->cancelTapped();
    EXPECT_EQ(topViewAs<MapSheetView>(), sheet);
    EXPECT_TRUE(launcher.launched().isEmpty());
}

// The name appears only in the question; the number is filtered before dialling, so 138-0013-8000
// becomes tel:13800138000.
TEST_F(UrlUtilTest, CallWithNumDialsTheDialableNumberAfterConfirm)
{
    FakeUrlLauncher launcher({u"tel"_s});
    UrlUtil::callWithNum(u"张三"_s, u"138-0013-8000"_s);
    ASSERT_TRUE(topViewAs<ConfirmDialogView>());
    EXPECT_EQ(dialogTexts(), u"提示|打给张三"_s);
    EXPECT_EQ(topViewAs<ConfirmDialogView>()->state()->cancelBtnTitle(), u"取消"_s);
    EXPECT_EQ(topViewAs<ConfirmDialogView>()->state()->confirmBtnTitle(), u"确认"_s);

    topViewAs<ConfirmDialogView>()->state()->confirmTapped();
    ASSERT_TRUE(waitUntil([&] { return !launcher.launched().isEmpty(); }));
    EXPECT_EQ(launcher.launched(), QStringList{u"tel:13800138000"_s});
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(UrlUtilTest, CallWithNumCancelOrNothingDialableLaunchesNothing)
{
    FakeUrlLauncher launcher({u"tel"_s});
    UrlUtil::callWithNum(u"李四"_s, u"13800138000"_s);
    ASSERT_TRUE(topViewAs<ConfirmDialogView>());
    topViewAs<ConfirmDialogView>()->state()->cancelTapped();
    // Read straight after the tap with no wait, so the dialog has to close within the call.
    EXPECT_EQ(Navigator::instance().depth(), 1);

    // A person without a number: the question still comes, but confirming dials nothing.
    UrlUtil::callWithNum(u"王五"_s, QString());
    ASSERT_TRUE(topViewAs<ConfirmDialogView>());
    EXPECT_EQ(dialogTexts(), u"提示|打给王五"_s);
    topViewAs<ConfirmDialogView>()->state()->confirmTapped();
    EXPECT_EQ(Navigator::instance().depth(), 1);

    // One wait covers both the cancelled call and the one without a number.
    QTest::qWait(int(kQuiet.count()));
    EXPECT_TRUE(launcher.asked().isEmpty());
    EXPECT_TRUE(launcher.launched().isEmpty());
}

TEST_F(UrlUtilTest, CallWithNumLaunchesNothingWhenTelCannotBeOpened)
{
    FakeUrlLauncher launcher({});
    UrlUtil::callWithNum(u"张三"_s, u"13800138000"_s);
    ASSERT_TRUE(topViewAs<ConfirmDialogView>());
    topViewAs<ConfirmDialogView>()->state()->confirmTapped();
    // Waits on the question, since the launched list stays empty here. The quiet time after it
    // leaves room for an unwanted launch or notice to show up.
    ASSERT_TRUE(waitUntil([&] { return !launcher.asked().isEmpty(); }));
    QTest::qWait(int(kQuiet.count()));
    EXPECT_EQ(launcher.asked(), QStringList{u"tel:13800138000"_s});
    EXPECT_TRUE(launcher.launched().isEmpty());
    // Nothing is shown to the user.
    EXPECT_EQ(Navigator::instance().depth(), 1);
}
