// The command beat of both loops while the app opens its own dialogs over a drive, against the
// mosquitto broker and the simulated vehicle (the drive harness): the safety warning (a tap on
// "安全\n保护" off) and the idle dialog (30 s without input). The vehicle stops itself after
// 500 ms without a command, so while a dialog opens no interval between two commands reaching it
// may exceed 300 ms. Each drive opens both dialogs, answers them ("再想想", "继续遥控"), quits, and
// keeps the harness's safety invariants.
//
// The drive runs in a real X window (an Xvfb of its own on a free display) with the scene graph
// the app gets there: OpenGL with its render thread. The UI thread waits for that thread at every
// frame's synchronisation, so the frame that first draws a dialog holds the beat for as long as
// the render thread takes to rasterise the dialog's new glyphs and grow its fonts' glyph caches
// (offscreen, the software renderer has none of this). On a loaded machine that frame took
// 170-310 ms; so besides the intervals, no glyph may be rasterised while a dialog opens.
#include "support/drive_harness.h"
#include "support/virtual_display.h"

#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "pagekit/view.h"
#include "widgets/confirm_dialog.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using drivetest::DriveHarness;

namespace {

/// An X server of this test's own (support/virtual_display.h), started before the application
/// object, which the shared test main then makes on the xcb platform with the default scene graph
/// instead of offscreen with the software renderer.
struct DriveDisplay
{
    DriveDisplay()
    {
        if (!x.error().empty())
            return;
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_QUICK_BACKEND", "rhi", 1);
    }

    VirtualDisplay x;
};

const DriveDisplay display;

/// Counts the glyphs the scene graph rasterises into its glyph caches, from the report it logs
/// on the render thread for each frame that prepared some ("distancefield: N glyphs prepared").
class GlyphCount
{
public:
    GlyphCount()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.scenegraph.time.glyph.debug=true"));
        s_previous = qInstallMessageHandler(&GlyphCount::handle);
    }
    ~GlyphCount()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    GlyphCount(const GlyphCount &) = delete;
    GlyphCount &operator=(const GlyphCount &) = delete;

    [[nodiscard]] static int prepared() { return s_prepared.load(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && std::strcmp(context.category, "qt.scenegraph.time.glyph") == 0) {
            const QByteArray text = message.toLatin1();
            int glyphs = 0;
            if (std::sscanf(text.constData(), "distancefield: %d glyphs", &glyphs) == 1)
                s_prepared += glyphs;
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline std::atomic<int> s_prepared{0};
    static inline QtMessageHandler s_previous = nullptr;
};

/// The glyphs rasterised by the first frame drawn after the next route was pushed: the frame
/// that first shows a dialog, which the UI thread waits for at the synchronisation that follows.
class FirstFrameGlyphs
{
public:
    explicit FirstFrameGlyphs(QQuickWindow *window)
    {
        // Shared with the render thread's callbacks, which may still run while this goes.
        const std::shared_ptr<State> state = m_state;
        QObject::connect(&pagekit::Navigator::instance(), &pagekit::Navigator::routePushed, &m_context, [state] {
            if (!state->pushed.load()) {
                state->before = GlyphCount::prepared();
                state->pushed = true;
            }
        });
        // The UI thread is held while a frame synchronises, so the first one synchronised after
        // the push draws the new route.
        QObject::connect(
            window, &QQuickWindow::afterSynchronizing, &m_context,
            [state] {
                if (state->pushed.load())
                    state->synced = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &m_context,
            [state] {
                if (state->synced.load() && state->glyphs.load() < 0)
                    state->glyphs = GlyphCount::prepared() - state->before.load();
            },
            Qt::DirectConnection);
    }

    /// -1 until that frame has been drawn.
    [[nodiscard]] int glyphs() const { return m_state->glyphs.load(); }

private:
    struct State
    {
        std::atomic<bool> pushed{false};
        std::atomic<bool> synced{false};
        std::atomic<int> before{0};
        std::atomic<int> glyphs{-1};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    QObject m_context;
};

/// The longest interval between two commands allowed while a dialog opens.
constexpr qint64 kLongestGapMs = 300;
/// A dialog has been built and has faded in well within this time after it was asked for.
constexpr int kOpeningMs = 1500;
/// The idle dialog comes 30 s after the last input; the wait allows for a slow start.
constexpr int kIdleWaitMs = 45000;

app::ConfirmDialogView *topDialog()
{
    pagekit::Route *top = pagekit::Navigator::instance().topRoute();
    return top ? qobject_cast<app::ConfirmDialogView *>(top->view()) : nullptr;
}

class DriveBeatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!display.x.error().empty())
            GTEST_SKIP() << "no X window for the drive: " << display.x.error();
        const QString error = harness.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    /// Taps the safety switch off, lets the warning open and fade in, and answers "再想想".
    void openSafetyWarning(const char *loop, const std::function<void()> &tapOff)
    {
        const qint64 from = DriveHarness::nowMs();
        FirstFrameGlyphs firstFrame(controlWindow());
        tapOff();
        app::ConfirmDialogView *dialog = topDialog();
        ASSERT_NE(dialog, nullptr) << "the safety warning did not open";
        EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("已知晓"));
        QTest::qWait(kOpeningMs);
        const qint64 gap = harness.longestCommandGap(from, DriveHarness::nowMs());
        std::printf("[beat] %s, safety warning: longest interval between commands %lld ms, %d glyphs rasterised "
                    "by its first frame\n",
                    loop, static_cast<long long>(gap), firstFrame.glyphs());
        EXPECT_EQ(firstFrame.glyphs(), 0) << "the first frame of the safety warning rasterised its glyphs";
        EXPECT_GT(gap, 0) << "no commands while the warning opened";
        EXPECT_LE(gap, kLongestGapMs) << "while the safety warning opened";
        ASSERT_EQ(topDialog(), dialog);
        dialog->state()->cancelTapped(); // "再想想"
        EXPECT_EQ(topDialog(), nullptr);
    }

    /// Waits, without input, for the idle dialog; checks the beat while it opened and answers
    /// "继续遥控".
    void openIdleDialog(const char *loop)
    {
        FirstFrameGlyphs firstFrame(controlWindow());
        ASSERT_TRUE(QTest::qWaitFor([] { return topDialog() != nullptr; }, kIdleWaitMs)) << "no idle dialog";
        const qint64 seen = DriveHarness::nowMs();
        app::ConfirmDialogView *dialog = topDialog();
        EXPECT_EQ(dialog->state()->confirmBtnTitle(), QStringLiteral("直接退出"));
        QTest::qWait(kOpeningMs);
        // It opened within the last poll before `seen`; a second covers its building.
        const qint64 gap = harness.longestCommandGap(seen - 1000, DriveHarness::nowMs());
        std::printf("[beat] %s, idle dialog: longest interval between commands %lld ms, %d glyphs rasterised by its "
                    "first frame\n",
                    loop, static_cast<long long>(gap), firstFrame.glyphs());
        EXPECT_EQ(firstFrame.glyphs(), 0) << "the first frame of the idle dialog rasterised its glyphs";
        EXPECT_GT(gap, 0) << "no commands while the idle dialog opened";
        EXPECT_LE(gap, kLongestGapMs) << "while the idle dialog opened";
        ASSERT_EQ(topDialog(), dialog);
        dialog->state()->cancelTapped(); // "继续遥控"
        EXPECT_EQ(topDialog(), nullptr);
    }

    /// The window the control page on top is drawn in.
    static QQuickWindow *controlWindow()
    {
        pagekit::Route *top = pagekit::Navigator::instance().topRoute();
        QQuickItem *item = top && top->view() ? top->view()->item() : nullptr;
        return item ? item->window() : nullptr;
    }

    void expectInvariants(bool ble)
    {
        const QStringList violations = ble ? harness.checkBleInvariants() : harness.checkInvariants();
        EXPECT_TRUE(violations.isEmpty()) << violations.join(QStringLiteral("\n")).toStdString();
    }

    GlyphCount glyphCount;
    DriveHarness harness;
};

TEST_F(DriveBeatTest, CellularDialogsOpenWithoutHoldingUpTheCommands)
{
    app::RemoteControlPanelState *panel = harness.openCellular();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(harness.waitGranted());
    // After tick 50, which turns safety on again.
    ASSERT_TRUE(harness.waitTick(55));
    openSafetyWarning("cellular", [&] { harness.controller()->requestSafety(false); });
    EXPECT_TRUE(panel->safety());
    openIdleDialog("cellular");
    ASSERT_FALSE(panel->isQuit());
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.cleanDisconnects(), 1);
    expectInvariants(false);
}

class BleDriveBeatTest : public DriveBeatTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BleDriveBeatTest, BluetoothDialogsOpenWithoutHoldingUpTheFrames)
{
    const bool landscape = GetParam();
    const char *loop = landscape ? "Bluetooth, landscape" : "Bluetooth, portrait";
    app::BleRemoteControlPanelState *panel = harness.openBluetooth(landscape);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return harness.bleController()->controlObtained(); }, 20000));
    ASSERT_TRUE(harness.waitTick(panel->tickNumber() + 5));
    openSafetyWarning(loop, [&] { harness.bleController()->requestSafety(false); });
    EXPECT_TRUE(panel->safety());
    openIdleDialog(loop);
    ASSERT_FALSE(panel->isQuit());
    panel->quit();
    ASSERT_TRUE(harness.waitDriveOver());
    EXPECT_EQ(harness.bleStopsBeforeDrop(), 1);
    expectInvariants(true);
}

INSTANTIATE_TEST_SUITE_P(Pages, BleDriveBeatTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Landscape" : "Portrait";
                         });

} // namespace
