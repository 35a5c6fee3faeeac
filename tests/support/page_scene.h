#pragma once

// A window that shows the app's navigator as the app root does (with the loading overlay and the
// toast layer), for tests that render pages to PNG and tap through their QML; or any other QML
// scene in a window of its own. Header-only, since only tests that link App include it.
#include "support/ui_steps.h"
#include "toolkit/binding.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace apptest {

class PageScene
{
public:
    /// Builds the scene in a window of `width` × `height` and shows it; returns the error, empty
    /// when the window is on screen.
    QString show(int width, int height)
    {
        const QByteArray scene = QStringLiteral(R"(
import QtQuick
import PageKit
import App

Item {
    width: %1
    height: %2
    NavigatorHost {
        anchors.fill: parent
        loadingOverlay: LoadingOverlay {}
        toastLayer: ToastLayer {}
    }
}
)")
                                     .arg(width)
                                     .arg(height)
                                     .toUtf8();
        return load(*toolkit::Binding::ensureInitialized().qmlEngine(), scene, QStringLiteral("page_scene.qml"),
                    QSize(width, height));
    }

    /// Creates `qml` (named `fileName` in its messages) in `engine` as the root of a window of
    /// `size` and shows it; with `activate` the window is also made active (for focus-dependent
    /// components). Returns the error, empty when the window is on screen.
    QString load(QQmlEngine &engine, const QByteArray &qml, const QString &fileName, QSize size, bool activate = false)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl::fromLocalFile(QDir::temp().filePath(fileName)));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root)
            return component.errorString();
        window.resize(size);
        root->setParentItem(window.contentItem());
        window.show();
        if (activate) {
            window.requestActivate();
            return QTest::qWaitForWindowActive(&window) ? QString() : QStringLiteral("window not active");
        }
        return QTest::qWaitForWindowExposed(&window) ? QString() : QStringLiteral("window not exposed");
    }

    /// Lets transitions finish, then saves the window as renders/<folder>/<name>.png under
    /// $BOOTVANE_BIN_DIR and returns the picture.
    QImage render(const QString &folder, const QString &name) { return ::render(&window, folder, name); }

    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace apptest
