// The PageKit QML module works when pagekit lives only in a shared library loaded at run time.
#include "toolkit/binding.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot capture a local list.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

TEST(PageKitInSharedLibrary, QmlImportsPageKitAfterTheLibraryIsLoaded)
{
    // Loading has to come before the component is compiled: the import of PageKit below resolves
    // through what this library brings in. QLibrary does not unload in its destructor, so the code
    // stays mapped after the test.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libpagekit_app_fixture.so"));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    // resolve() gives null for a symbol that is not exported, hence the check before the call.
    auto depth = reinterpret_cast<int (*)()>(library.resolve("pagekit_fixture_depth"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth(), 0);

    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
    QQmlComponent component(engine);
    component.setData(R"(
        import QtQuick
        import PageKit
        MaxScaleTextWidget {
            width: 100 * ScreenAdapter.scaleWidth
            NavigatorHost { objectName: "host"; anchors.fill: parent }
        }
    )",
                      QUrl(QStringLiteral("qrc:/test/Root.qml")));
    std::unique_ptr<QObject> root(component.create());
    // The errors are reported before the null check, since a failed ASSERT leaves the test and
    // would hide why create() gave nothing.
    for (const QQmlError &error : component.errors())
        ADD_FAILURE() << error.toString().toStdString();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->findChild<QQuickItem *>(QStringLiteral("host")), nullptr);
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings, QStringList()) << "no warning, e.g. of types registered twice";
}

} // namespace
