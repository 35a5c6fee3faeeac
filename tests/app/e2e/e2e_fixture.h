#pragma once

// The real App library with the real native plugin halves against the station simulator, as
// Bootvane starts it; a person's taps, typing and pulls on the window; and, with
// BOOTVANE_E2E_SHOTS=<folder>, a PNG of every step for review.
#include "support/ui_steps.h"
#include "app_main.h"
#include "flows/logout_flow.h"
#include "generated_plugin_registrant.h"
#include "pagekit/navigator.h"
#include "pagekit/container.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "support/mosquitto_broker.h"
#include "support/qml_warning_collector.h"
#include "support/station_sim_process.h"
#include "toolkit/application_delegate.h"
#include "toolkit/binding.h"
#include "utils/http_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace e2e {

using pagekit::Container;
using pagekit::Navigator;

// The shared look-ups (support/visual_tree.h), by the names these tests use.
using ::pageChild;

/// The text of `item`; empty when there is no item.
inline QString textOf(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

/// Property `name` of `item`; invalid when there is no item.
inline QVariant propertyOf(const QQuickItem *item, const char *name)
{
    return item ? item->property(name) : QVariant();
}

/// Whether `item` is there and visible.
inline bool isShown(const QQuickItem *item)
{
    return item && item->isVisible();
}

/// Whether `item` is there and hidden (a missing item is not taken for a hidden one).
inline bool isHidden(const QQuickItem *item)
{
    return item && !item->isVisible();
}

/// The vehicle-manager list's card whose short name reads `name`.
inline QQuickItem *vehicleCardNamed(QQuickItem *in, const QString &name)
{
    for (QQuickItem *card : findAllItems(in, QStringLiteral("vehicleCard"))) {
        QQuickItem *label = findItem(card, QStringLiteral("shortName"));
        if (label && label->property("text").toString() == name)
            return card;
    }
    return nullptr;
}

/// The texts of the items named `name` under `in`, in the order of the tree.
inline QStringList textsOf(QQuickItem *in, const QString &name)
{
    QStringList out;
    for (QQuickItem *item : findAllItems(in, name))
        out.append(item->property("text").toString());
    return out;
}

/// The texts of the visible items named `name` under `in`, in the order of the tree.
inline QStringList visibleTextsOf(QQuickItem *in, const QString &name)
{
    QStringList out;
    for (QQuickItem *item : findAllItems(in, name)) {
        if (item->isVisible())
            out.append(item->property("text").toString());
    }
    return out;
}

/// The first item named `name` under `in` whose text is `text`.
inline QQuickItem *itemWithText(QQuickItem *in, const QString &name, const QString &text)
{
    for (QQuickItem *item : findAllItems(in, name)) {
        if (item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

/// Whether `item` or an item under it shows a text containing `text`.
inline bool showsText(QQuickItem *item, const QString &text)
{
    if (!item)
        return false;
    if (item->property("text").toString().contains(text))
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (showsText(child, text))
            return true;
    }
    return false;
}

/// The first visible item named `name` under `in` that shows a text containing `text` (a list's
/// card by the order number or name it shows); null when there is none.
inline QQuickItem *itemShowing(QQuickItem *in, const QString &name, const QString &text)
{
    for (QQuickItem *item : findAllItems(in, name)) {
        if (item->isVisible() && showsText(item, text))
            return item;
    }
    return nullptr;
}

/// The requests the simulator received on `path`, oldest first (none when the simulator is gone).
inline QJsonArray requestsOf(StationSimProcess *sim, const QString &path)
{
    return sim ? sim->control(QStringLiteral("requests"), {{"path", path}}).toArray() : QJsonArray();
}

/// How many requests the simulator received on `path`.
inline int requestCount(StationSimProcess *sim, const QString &path)
{
    return int(requestsOf(sim, path).size());
}

/// One member ("params": the form or JSON fields; "query": the URL query) of every request the
/// simulator received on `path`, oldest first.
inline QList<QJsonObject> sentTo(StationSimProcess *sim, const QString &path, const char *member)
{
    QList<QJsonObject> out;
    for (const QJsonValue &request : requestsOf(sim, path))
        out.append(request.toObject().value(QLatin1String(member)).toObject());
    return out;
}

/// The fields of every request the simulator received on `path`, oldest first.
inline QList<QJsonObject> paramsSentTo(StationSimProcess *sim, const QString &path)
{
    return sentTo(sim, path, "params");
}

/// The URL queries of every request the simulator received on `path`, oldest first.
inline QList<QJsonObject> queriesSentTo(StationSimProcess *sim, const QString &path)
{
    return sentTo(sim, path, "query");
}

/// The fields of the last request the simulator received on `path`; empty when none came.
inline QJsonObject lastParamsSentTo(StationSimProcess *sim, const QString &path)
{
    const QList<QJsonObject> sent = paramsSentTo(sim, path);
    return sent.isEmpty() ? QJsonObject() : sent.last();
}

/// The URL query of the last request the simulator received on `path`; empty when none came.
inline QJsonObject lastQuerySentTo(StationSimProcess *sim, const QString &path)
{
    const QList<QJsonObject> sent = queriesSentTo(sim, path);
    return sent.isEmpty() ? QJsonObject() : sent.last();
}

/// One app per process, started logged out against a simulator without periodic pushes.
/// Every test suite of the process shares that app, simulator and broker: the app starts once
/// and keeps the API host it read at start, so the peers must outlive every suite. They stop
/// when the application object goes.
class AppE2E : public ::testing::Test
{
protected:
    /// Upper bound of any wait (not a performance figure).
    static constexpr int kWaitMs = 10000;

    static void SetUpTestSuite()
    {
        if (!started) {
            started = false; // a failed start is not tried again by the next suite
            startOnce();
        }
        ASSERT_TRUE(*started) << "the app, the simulator or the broker did not start";
    }

    /// From here on, whatever the app's QML prints as a warning fails the test.
    void SetUp() override { warnings = std::make_unique<QmlWarningCollector>(); }

    void TearDown() override
    {
        const QStringList printed = warnings->qmlWarnings();
        warnings.reset();
        EXPECT_EQ(printed, QStringList());
    }

    static void stopPeers()
    {
        delete sim;
        sim = nullptr;
        delete broker;
        broker = nullptr;
    }

    /// Starts the broker, the simulator and the app; `started` says whether all three did.
    static void startOnce()
    {
        qAddPostRoutine(&AppE2E::stopPeers);
        // The MQTT broker of remote control, shared by the app and the simulated vehicles.
        broker = new MosquittoBroker;
        const QString brokerError = broker->start();
        ASSERT_TRUE(brokerError.isEmpty()) << brokerError.toStdString();
        qputenv("BOOTVANE_MQTT_HOST", MosquittoBroker::host().toUtf8());
        qputenv("BOOTVANE_MQTT_PORT", QByteArray::number(broker->port()));
        qputenv("STATION_SIM_MQTT_URL",
                QStringLiteral("mqtt://%1:%2").arg(MosquittoBroker::host()).arg(broker->port()).toUtf8());
        sim = new StationSimProcess;
        const QString error = sim->start({QStringLiteral("--count-interval"), QStringLiteral("0"),
                                          QStringLiteral("--update-port"), QStringLiteral("0")});
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The app update check asks the simulator's update server (no offer until a test sets one).
        qputenv("BOOTVANE_UPDATE_BASE_URL", sim->updateBaseUrl().toUtf8());
        // A development build talks to the development API host: the simulator.
        qputenv("BOOTVANE_PACKAGE_NAME", "com.torvi.stationmaster.dev");
        qputenv("BOOTVANE_DEVELOPMENT_API_BASE_URL", sim->baseUrl().toUtf8());
        qputenv("BOOTVANE_PROBE_HOST", "localhost");
        // Bluetooth LE through the simulator's air, as scripts/run does.
        qputenv("BOOTVANE_BLE_BACKEND", "sim");
        qputenv("BOOTVANE_BLE_SIM_URL", QStringLiteral("ws://127.0.0.1:%1/__sim/ble-air").arg(sim->port()).toUtf8());
        // The cameras' RTC rooms are the simulator's.
        qputenv("BOOTVANE_RTC_SIM_URL", QStringLiteral("ws://127.0.0.1:%1/__sim/rtc").arg(sim->port()).toUtf8());
        // Notifications come from the simulator's push service.
        qputenv("BOOTVANE_PUSH_SIM_URL",
                QStringLiteral("ws://127.0.0.1:%1/__sim/push-service").arg(sim->port()).toUtf8());
        // Start logged out.
        QFile::remove(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                          .filePath(QStringLiteral("user_data.json")));
        // The native halves, as Bootvane registers them.
        registry = new toolkit::ApplicationDelegate;
        GeneratedPluginRegistrant::registerWithRegistry(registry);

        std::optional<bool> appStarted;
        app::main([&](bool ok) { appStarted = ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return appStarted.has_value(); }, kWaitMs));
        ASSERT_TRUE(*appStarted);
        started = true;
    }

    QQuickWindow *window() const { return toolkit::Binding::ensureInitialized().window(); }

    /// Waits until `name` is the route on top and its entry transition is over: a tap or drag
    /// during the slide-in lands where the page is passing, not where it comes to rest.
    bool waitForRoute(const QString &name) const
    {
        return QTest::qWaitFor([&] { return Navigator::instance().currentRoute() == name && topRouteAtRest(); },
                               kWaitMs);
    }

    /// Whether the frame that holds the route on top has finished moving in (its progress is 1).
    static bool topRouteAtRest()
    {
        for (QQuickItem *item = topItem(); item; item = item->parentItem()) {
            const QVariant progress = item->property("progress");
            if (progress.isValid() && item->property("route").isValid())
                return qFuzzyCompare(progress.toReal(), 1.0);
        }
        return topItem() != nullptr;
    }

    /// The item of the page, dialog or sheet on top; null when there is none.
    static QQuickItem *topItem()
    {
        pagekit::Route *route = Navigator::instance().topRoute();
        return route && route->view() ? route->view()->item() : nullptr;
    }

    /// The controller of the page on top when that page is a V, held for the waits of a step
    /// (support/ui_steps.h, Held): the step asserts stillThere() at once, which fails naming V and
    /// the route on top when that is another page, and again after each wait; a wait whose
    /// condition reads the controller goes through waitUntil, which ends it, naming the
    /// controller, when the app closed the page meanwhile.
    ///     const auto page = topController<app::XView>();
    ///     ASSERT_TRUE(page.stillThere());
    ///     ASSERT_TRUE(waitUntil(page, [&] { return page->loaded(); }, kWaitMs));
    template <class V>
    static auto topController()
    {
        pagekit::Route *route = Navigator::instance().topRoute();
        return heldControllerOf<V>(route ? route->view() : nullptr, route ? route->name() : QString());
    }

    /// The view of the route on top when it is a V (a sheet's, whose state the test reads), held
    /// for the waits of a step as topController's controller is.
    template <class V>
    static Held<V> topView()
    {
        pagekit::Route *route = Navigator::instance().topRoute();
        auto *view = qobject_cast<V *>(route ? route->view() : nullptr);
        const QString name = classNameOf(V::staticMetaObject.className());
        return view ? Held<V>(view, name)
                    : Held<V>::missing(name, QStringLiteral("the route on top is ")
                                                 + (route ? route->name() : QStringLiteral("none")));
    }

    /// The controller of class C that the container holds (the page's that registered it), held
    /// for the waits of a step as topController's is.
    template <class C>
    static Held<C> registeredController()
    {
        const QString name = classNameOf(C::staticMetaObject.className());
        C *controller = Container::instance().find<C>().get();
        return controller ? Held<C>(controller, name) : Held<C>::missing(name, QStringLiteral("none is registered"));
    }

    /// Whether `item` is there (a page held in a QPointer reads null once it is closed), visible,
    /// and in the app's window.
    bool onScreen(QQuickItem *item) const { return item && item->isVisible() && item->window() == window(); }

    QQuickItem *pageItem(const char *name) const { return pageChild(topItem(), QString::fromLatin1(name)); }

    /// The item `name` of the dialog or sheet on top, once it is on screen.
    QQuickItem *popupItem(const char *name) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                auto *route = Navigator::instance().topRoute();
                found = route && route->kind() != pagekit::Route::Kind::Page && route->view() && route->view()->item()
                            ? pageChild(route->view()->item(), QString::fromLatin1(name))
                            : nullptr;
                return found && found->isVisible();
            },
            kWaitMs);
        return found;
    }

    /// A tap at the centre of `item` where it comes to rest (support/ui_steps.h, tapCentreAtRest);
    /// an item the app deletes meanwhile fails the step with its name.
    void tap(QQuickItem *item) const { tapCentreAtRest(item); }

    /// Scrolls the list view `list` to its last row (support/ui_steps.h, scrollListToEnd).
    static void scrollToEnd(QQuickItem *list) { scrollListToEnd(list, kWaitMs); }

    /// Drags with the mouse from `from` by `dy` points in small steps, then lets go.
    void dragBy(QPoint from, int dy) const
    {
        constexpr int kSteps = 20;
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(window(), from + QPoint(0, dy * step / kSteps), 16);
        QTest::qWait(50);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(0, dy));
    }

    void typeInto(QQuickItem *field, const char *text) const
    {
        ASSERT_TRUE(found(field, QStringLiteral("to type into")));
        field->forceActiveFocus();
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window(), *c);
    }

    void shot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("BOOTVANE_E2E_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        QTest::qWait(400); // let transitions settle
        window()->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    /// How a login accepts the agreement: by its tick before 登录, or by 同意并登录 in the consent
    /// dialog that 登录 opens without it.
    enum class Consent { Tick, Dialog };

    /// Logs in on the login page that is on screen, as a person would. Fails (and returns) when
    /// the login page is not on top; callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void logIn(const char *mobile, const QString &expectedHome, Consent consent = Consent::Tick)
    {
        ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
        QPointer<QQuickItem> page = topItem();
        ASSERT_TRUE(found(page, QStringLiteral("login page")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(page); }, kWaitMs));
        for (const char *name :
             {"phoneField", "codeButton", "codeLabel", "codeField", "agreementToggle", "loginButton"})
            ASSERT_NE(pageItem(name), nullptr) << "the login page on top has no " << name;
        ASSERT_NO_FATAL_FAILURE(typeInto(pageItem("phoneField"), mobile));
        ASSERT_NO_FATAL_FAILURE(tap(pageItem("codeButton")));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return textOf(pageItem("codeLabel")).contains(QStringLiteral("已发送")); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(typeInto(pageItem("codeField"), "1234"));
        if (consent == Consent::Tick) {
            ASSERT_NO_FATAL_FAILURE(tap(pageItem("agreementToggle")));
        }
        shot(QStringLiteral("login-%1").arg(QString::fromLatin1(mobile)));
        ASSERT_NO_FATAL_FAILURE(tap(pageItem("loginButton")));
        if (consent == Consent::Dialog) {
            QQuickItem *sentence = popupItem("consentText");
            ASSERT_TRUE(found(sentence, QStringLiteral("the consent dialog's sentence")));
            EXPECT_TRUE(textOf(sentence).contains(QStringLiteral("《用户协议》")));
            const HeldItem agree(popupItem("confirmButton"));
            ASSERT_TRUE(found(agree.get(), QStringLiteral("同意并登录")));
            shot(QStringLiteral("login-consent-%1").arg(QString::fromLatin1(mobile)));
            ASSERT_TRUE(agree.stillThere());
            ASSERT_NO_FATAL_FAILURE(tap(agree.get()));
        }
        ASSERT_TRUE(waitForRoute(expectedHome)) << Navigator::instance().currentRoute().toStdString();
    }

    /// Logs out as the settings page does: "/user/logout", then the one log-out sequence.
    void logOut()
    {
        bool done = false;
        QObject context;
        app::HttpUtil::create()->post(QStringLiteral("/user/logout"), QVariantMap{}, &context,
                                      [&](const app::HttpUtil::Reply &reply) {
                                          if (app::HttpUtil::succeeded(reply))
                                              app::LogoutFlow::logout(QStringLiteral("退出登录"));
                                          done = true;
                                      });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
        EXPECT_FALSE(Container::instance().find<app::UserService>()->isLoggedIn());
    }

    std::unique_ptr<QmlWarningCollector> warnings;
    static inline MosquittoBroker *broker = nullptr;
    static inline StationSimProcess *sim = nullptr;
    static inline toolkit::ApplicationDelegate *registry = nullptr;
    /// Unset until the first suite starts the app; false for good once a start failed.
    static inline std::optional<bool> started;
};

} // namespace e2e
