#include "flows/link_handler.h"

#include "data/models/vehicle_models.h"
#include "env/app_settings.h"
#include "links/client/incoming_links.h"
#include "links/links_channel.h"
#include "utils/running_drives.h"
#include "toolkit/binding.h"
#include "url_launcher/client/url_launcher.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(LinkLog, "app.links")

namespace app {

namespace {

const QString kOperateInfoPath = QStringLiteral("/oper_app/operate_info");
const QString kAdapterToastSuffix = QStringLiteral("请检查蓝牙状态或蓝牙权限");

/// Schemes that open something on this device rather than another app; never opened as a
/// return URL, whatever the allow-list says.
const QStringList kLocalSchemes{QStringLiteral("file"),       QStringLiteral("qrc"),   QStringLiteral("data"),
                                QStringLiteral("javascript"), QStringLiteral("about"), QStringLiteral("content"),
                                QStringLiteral("assets")};

std::chrono::milliseconds &settleWait()
{
    static std::chrono::milliseconds wait = LinkHandler::kBleSettleWait;
    return wait;
}

/// Takes the keyboard focus away from whatever field holds it.
void clearFocus()
{
    QQuickWindow *window = toolkit::Binding::ensureInitialized().window();
    if (!window)
        return;
    if (QQuickItem *focused = window->activeFocusItem(); focused && focused != window->contentItem())
        focused->setFocus(false);
}

/// The link's query parameters as texts; none when the link is not a URL.
QVariantMap queryOf(const QUrl &url)
{
    QVariantMap parameters;
    if (!url.isValid())
        return parameters;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items)
        parameters.insert(name, value);
    return parameters;
}

} // namespace

void LinkHandler::subscribe()
{
    // Never cancelled: links are taken for the life of the process.
    static auto *subscription = new toolkit::EventSubscription(
        plugins::IncomingLinks::listen(nullptr, [](const QString &link) { handle(link); }));
    Q_UNUSED(subscription);
}

LinkHandler *LinkHandler::handle(const QString &link)
{
    auto *handler = new LinkHandler(link);
    handler->start();
    return handler;
}

LinkHandler::LinkHandler(QString link)
    : m_link(std::move(link))
    , m_url(m_link, QUrl::StrictMode)
{
}

LinkHandler::Page LinkHandler::pageFor(const QUrl &link)
{
    if (!link.isValid())
        return Page::None;
    const QStringList segments = link.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.contains(QStringLiteral("control")))
        return Page::Landscape;
    if (segments.contains(QStringLiteral("control_new")))
        return Page::Portrait;
    return Page::None;
}

bool LinkHandler::isReturnUrlAllowed(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (kLocalSchemes.contains(scheme) || scheme == QLatin1String(plugins::links::kScheme))
        return false;
    return AppSettings::returnSchemeAllowList().contains(scheme, Qt::CaseInsensitive);
}

void LinkHandler::setSettleWaitForTesting(std::chrono::milliseconds wait)
{
    settleWait() = wait.count() < 0 ? kBleSettleWait : wait;
}

void LinkHandler::start()
{
    clearFocus();
    CommonUtil::showLoading();
    HttpUtil::create()->get(kOperateInfoPath, queryOf(m_url), this, [this](const HttpUtil::Reply &reply) {
        // No reply, or a server error: the client has already said why.
        if (!HttpUtil::succeeded(reply)) {
            CommonUtil::dismissLoading();
            stop();
            return;
        }
        onOperateInfo(*reply);
    });
}

void LinkHandler::onOperateInfo(const QJsonObject &json)
{
    VehicleModel vehicle;
    vehicle.name = json::readText(json, "name");
    vehicle.id = json::readInt(json, "vehicleId");
    vehicle.bleName = json::readText(json, "bleName");
    m_returnUrl = json.value(QStringLiteral("rtnScheme")).toString();
    m_pageArguments = {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)},
                       {QStringLiteral("returnScheme"), m_returnUrl}};
    plugins::BleAdapter::isSupported(this, [this](bool supported) {
        if (!supported) {
            qCInfo(LinkLog) << "Bluetooth not supported by this device";
            CommonUtil::dismissLoading();
            stop();
            return;
        }
        QTimer::singleShot(settleWait(), this, [this] { checkAdapter(); });
    });
}

void LinkHandler::checkAdapter()
{
    plugins::BleAdapter::adapterState(this, [this](plugins::BleAdapterState state) {
        // Only an adapter that is being switched off stops the link; the control pages wait for
        // an adapter that is off or not ready yet.
        if (state == plugins::BleAdapterState::turningOff) {
            CommonUtil::dismissLoading();
            CommonUtil::showToast(plugins::BleAdapter::stateName(state) + kAdapterToastSuffix);
            stop();
            return;
        }
        CommonUtil::dismissLoading();
        openPage();
    });
}

void LinkHandler::openPage()
{
    const Page page = pageFor(m_url);
    if (page == Page::None) {
        openReturnUrl();
        return;
    }
    const QString route = page == Page::Landscape ? PageRoutes::kVehicleBleControl : PageRoutes::kVehicleBleControlNew;
    // One drive at a time: a drive running under the new page ends first (a link for the page
    // already shown pushes nothing and leaves its drive alone).
    RunningDrives::endThenPush(route, this, [this, route] {
        auto options = pagekit::RouteOptions::of(pagekit::Route::Transition::FadeIn);
        options.popGesture = false;
        const pagekit::Result closed = PageRegistry::to(route, m_pageArguments, options);
        // The page's exit closes it (or replaces it); only then is the calling app brought back.
        // A page closed to make way for another link's or a notification's page does not send
        // the user away from the page just opened.
        closed.then(this, [this](const QVariant &) {
            if (RunningDrives::isEndingForAnotherPage()) {
                qCInfo(LinkLog) << "the control page made way for another page: no return";
                stop();
                return;
            }
            openReturnUrl();
        });
    });
}

void LinkHandler::openReturnUrl()
{
    const QUrl url(m_returnUrl, QUrl::StrictMode);
    if (m_returnUrl.isEmpty() || !url.isValid()) {
        stop();
        return;
    }
    if (!isReturnUrlAllowed(url)) {
        qCWarning(LinkLog) << "refused to open a return URL of scheme" << url.scheme();
        stop();
        return;
    }
    plugins::UrlLauncher::canLaunch(url, this, [this, url](bool canLaunch) {
        if (!canLaunch) {
            stop();
            return;
        }
        plugins::UrlLauncher::launch(url, this, [this](bool) { stop(); });
    });
}

void LinkHandler::stop()
{
    Q_EMIT finished();
    deleteLater();
}

} // namespace app
