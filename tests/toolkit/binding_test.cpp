/*
 * Runs a small QML root through the Binding and checks when frame callbacks fire, how the window
 * follows orientation requests, and that a rebuild request reaches connected listeners. The first
 * test needs a working display, since it waits for a frame to be drawn.
 */
#include "toolkit/binding.h"
#include "toolkit/media_data.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using toolkit::Binding;

TEST(Binding, RunsTheAppRootAndCallsPostFrameCallbacksOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Root.qml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nRectangle { color: 'white' }\n");
    file.close();

    Binding &binding = Binding::ensureInitialized();
    int calls = 0;
    binding.addPostFrameCallback(nullptr, [&] { ++calls; });
    // The context object dies before the first frame, which must cancel its callback.
    auto *dropped = new QObject;
    bool droppedRan = false;
    binding.addPostFrameCallback(dropped, [&] { droppedRan = true; });
    delete dropped;

    QQuickItem *root = binding.runApp(QUrl::fromLocalFile(path));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return binding.firstFrameRasterized(); }, 5000));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(droppedRan);
    EXPECT_EQ(toolkit::MediaData::instance().size(), QSizeF(390, 844));

    // Only landscape left: the phone window turns; portrait-up again: it turns back.
    binding.setPreferredOrientations(toolkit::LandscapeRight);
    EXPECT_EQ(binding.window()->size(), QSize(844, 390));
    EXPECT_EQ(toolkit::MediaData::instance().size(), QSizeF(844, 390));
    // With both bits set the portrait size returns, although landscape right is still permitted.
    binding.setPreferredOrientations(toolkit::PortraitUp | toolkit::LandscapeRight);
    EXPECT_EQ(binding.window()->size(), QSize(390, 844));

    // An orientation the host does not allow is never taken.
    binding.setOrientationMaskProvider([](QQuickWindow *) { return int(toolkit::PortraitUp); });
    // The request holds landscape left and the provider allows portrait up, so the two masks share
    // no bit and the size stays 390 by 844.
    binding.setPreferredOrientations(toolkit::LandscapeLeft);
    EXPECT_EQ(binding.window()->size(), QSize(390, 844));
    // The empty function replaces the portrait limit, so it does not outlast this test.
    binding.setOrientationMaskProvider({});
    binding.window()->close();
}

TEST(Binding, RebuildRequestReachesListeners)
{
    Binding &binding = Binding::ensureInitialized();
    int rebuilds = 0;
    // Declared after the counter and so destroyed before it, which ends the connection while the
    // captured counter still exists.
    QObject context;
    QObject::connect(&binding, &Binding::rebuildRequested, &context, [&] { ++rebuilds; });
    binding.requestRebuild();
    EXPECT_EQ(rebuilds, 1);
}
