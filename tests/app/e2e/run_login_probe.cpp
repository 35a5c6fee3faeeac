// An App library for checking `scripts/run` from the outside: Bootvane loads it in place of
// libApp.so (BOOTVANE_APP_LIBRARY), and it starts the real app, as libApp's own entry does.
// Once the first page after the splash is up it reports what it found on stderr and quits:
//  - the login page: logs in as a person would (RUN_PROBE_MOBILE, SMS code 1234), waits for
//    the home and the live-counter socket, prints "run-probe: logged in through the login page";
//  - a home: waits for the live-counter socket to be accepted by the simulator and prints
//    "run-probe: started logged in".
// Each report ends with the number of logins the simulator has seen ("logins=N"). It exits 0
// when its report is complete, non-zero when something did not happen in time. Before that it
// prints what `scripts/run` gave the phone's stand-ins: "run-probe: position=<lat,lng or none>
// scanner=<source or none>".
#include "support/visual_tree.h"
#include "app_main.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "toolkit/binding.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kWaitMs = 20000;
const QString kLoginPath = QStringLiteral("/login/login_with_verify_code");

void report(const QString &line)
{
    std::fprintf(stderr, "run-probe: %s\n", qPrintable(line));
    std::fflush(stderr);
}

void finish(int code, const QString &line)
{
    report(line);
    QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
}

QQuickWindow *window()
{
    return toolkit::Binding::ensureInitialized().window();
}

QQuickItem *pageItem(const char *name)
{
    auto *route = pagekit::Navigator::instance().topRoute();
    if (!route || !route->view() || !route->view()->item())
        return nullptr;
    return pageChild(route->view()->item(), QString::fromLatin1(name));
}

bool tap(const char *name)
{
    QQuickItem *item = pageItem(name);
    if (!item)
        return false;
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

bool typeInto(const char *name, const QByteArray &text)
{
    QQuickItem *field = pageItem(name);
    if (!field)
        return false;
    field->forceActiveFocus();
    for (char c : text)
        QTest::keyClick(window(), c);
    return true;
}

/// How many logins the simulator has received since it started (-1 when it does not answer).
int loginsSeenBySimulator()
{
    const QString base = qEnvironmentVariable("BOOTVANE_DEVELOPMENT_API_BASE_URL");
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(base + QStringLiteral("/__sim/requests")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, QJsonDocument(QJsonObject{{"path", kLoginPath}}).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    if (envelope.value(QStringLiteral("code")).toInt(-1) != 0)
        return -1;
    return int(envelope.value(QStringLiteral("data")).toArray().size());
}

bool socketAccepted()
{
    auto service = pagekit::Container::instance().find<app::SocketIoService>();
    return QTest::qWaitFor(
        [&] { return service && service->currentSocket() && service->currentSocket()->isConnected(); }, kWaitMs);
}

bool isHome(const QString &route)
{
    return route == QStringLiteral("/MainTabView") || route == QStringLiteral("/TenantModeTabView");
}

/// An environment setting of the process, or "none".
QString setting(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QStringLiteral("none") : value;
}

void probe()
{
    report(QStringLiteral("position=%1 scanner=%2")
               .arg(setting("BOOTVANE_FIXED_POSITION"), setting("BOOTVANE_SCANNER_SOURCE")));
    auto &navigator = pagekit::Navigator::instance();
    const bool settled = QTest::qWaitFor(
        [&] { return navigator.currentRoute() == QStringLiteral("/LoginView") || isHome(navigator.currentRoute()); },
        kWaitMs);
    if (!settled)
        return finish(2, QStringLiteral("no login page and no home; the page is %1").arg(navigator.currentRoute()));

    if (isHome(navigator.currentRoute())) {
        if (!socketAccepted())
            return finish(3, QStringLiteral("started on the home, but the simulator refused the stored login"));
        return finish(0, QStringLiteral("started logged in on %1; logins=%2")
                             .arg(navigator.currentRoute())
                             .arg(loginsSeenBySimulator()));
    }

    // The login page, as a person fills it in.
    const QByteArray mobile = qgetenv("RUN_PROBE_MOBILE").isEmpty() ? QByteArray("13800000001")
                                                                    : qgetenv("RUN_PROBE_MOBILE");
    (void)QTest::qWaitFor([] { return pageItem("phoneField") && pageItem("phoneField")->isVisible(); }, kWaitMs);
    if (!typeInto("phoneField", mobile) || !tap("codeButton"))
        return finish(4, QStringLiteral("the login page has no phone field or code button"));
    const bool codeSent = QTest::qWaitFor(
        [] {
            QQuickItem *label = pageItem("codeLabel");
            return label && label->property("text").toString().contains(QStringLiteral("已发送"));
        },
        kWaitMs);
    if (!codeSent || !typeInto("codeField", "1234") || !tap("agreementToggle") || !tap("loginButton"))
        return finish(5, QStringLiteral("the SMS code step of the login page failed"));
    if (!QTest::qWaitFor([&] { return isHome(navigator.currentRoute()); }, kWaitMs))
        return finish(6,
                      QStringLiteral("the login did not reach a home; the page is %1").arg(navigator.currentRoute()));
    if (!socketAccepted())
        return finish(7, QStringLiteral("logged in, but the live-counter socket was not accepted"));
    // Let the stored login reach its file before the window goes.
    QTest::qWait(500);
    finish(0, QStringLiteral("logged in through the login page; logins=%1").arg(loginsSeenBySimulator()));
}

} // namespace

extern "C" Q_DECL_EXPORT int bootvane_app_entry()
{
    app::main([](bool started) {
        if (!started)
            return finish(1, QStringLiteral("the app root could not be shown"));
        QTimer::singleShot(0, qApp, probe);
    });
    return 0;
}
