// The yardstick of bench/startup.sh: a bare Qt Quick window (a Text and a Button) started the way
// the app is, printing the moment of its first frame and the CPU time until then like the app does.
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 390; height: 844; visible: true
            Text { anchors.centerIn: parent; text: "bare window" }
            Button { anchors.bottom: parent.bottom; text: "button" }
        }
    )");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        static bool reported = false;
        if (!reported) {
            reported = true;
            std::fprintf(stderr, "first-frame-epoch-ms %lld cpu-ms %lld\n",
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                         static_cast<long long>(std::clock() * 1000 / CLOCKS_PER_SEC));
        }
        Q_UNUSED(window);
    });
    return app.exec();
}
