#pragma once

// One QML scene of App components in a window of a given size, with the screen adapter set to
// that size and every QML warning failing the test.
#include "support/page_scene.h"
#include "support/qml_warning_collector.h"
#include "toolkit/media_data.h"
#include "support/visual_tree.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

class QmlSceneTest : public ::testing::Test
{
protected:
    /// Loads `qml` (named `fileName` for its messages) into a shown window of `size`; with
    /// `activate` the window is also made active (for focus-dependent components).
    void loadScene(const char *qml, const QString &fileName, QSize size, bool activate = false)
    {
        m_savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize(size);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString error = scene.load(engine, qml, fileName, size, activate);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void TearDown() override
    {
        root.reset();
        toolkit::MediaData::instance().setSize(m_savedSize);
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    QQuickItem *item(const char *name) const
    {
        QQuickItem *found = findItem(root.get(), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QmlWarningCollector collector;
    QQmlEngine engine;
    apptest::PageScene scene;
    QQuickWindow &window = scene.window;
    std::unique_ptr<QQuickItem> &root = scene.root;

private:
    QSizeF m_savedSize;
};
