#pragma once

// A window that shows the app's navigator as the app root does (with the loading overlay and the
// toast layer), for tests that render pages to PNG and tap through their QML. Header-only, since
// only tests that link App include it.
#include "toolkit/binding.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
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
)").arg(width).arg(height).toUtf8();
        QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine());
        component.setData(scene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("page_scene.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root)
            return component.errorString();
        window.resize(width, height);
        root->setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window) ? QString() : QStringLiteral("window not exposed");
    }

    /// Lets transitions finish, then saves the window as renders/<folder>/<name>.png under
    /// $BOOTVANE_BIN_DIR (or the temporary folder) and returns the picture.
    QImage render(const QString &folder, const QString &name)
    {
        QTest::qWait(450);
        const QImage image = window.grabWindow();
        QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
        dir.mkpath(QStringLiteral("renders/") + folder);
        image.save(dir.filePath(QStringLiteral("renders/%1/%2.png").arg(folder, name)));
        return image;
    }

    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

} // namespace apptest
