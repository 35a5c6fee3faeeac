/*
 * Lists the shops, narrows them by name and moves the user to another one. m_allShops holds the
 * latest successful reply, and m_shownShops is the filtered part behind the rows. Selecting a shop
 * only moves the tick; switchShops asks the server, and local state changes once it accepts. Then
 * the socket is disconnected, the user is stored and the app restarts at the splash page.
 */
#include "modules/shop_switch/controllers/shop_switch_controller.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(ShopSwitchLog, "app.shop_switch")

namespace app {

ShopSwitchController::ShopSwitchController(QObject *parent)
    : Controller(parent)
{
    // Without a registered UserService, m_user keeps its initial value.
    if (auto users = pagekit::Container::instance().find<UserService>())
        m_user = users->currentUser();
}

void ShopSwitchController::onInit()
{
    fetchShops();
}

QVariantList ShopSwitchController::shopRows() const
{
    // value_or gives each row both keys: a shop without an id appears as 0, one without a name as
    // an empty string.
    QVariantList rows;
    for (const InnerShopModel &shop : m_shownShops) {
        rows.append(QVariantMap{{QStringLiteral("id"), shop.id.value_or(0)},
                                {QStringLiteral("name"), shop.name.value_or(QString())}});
    }
    return rows;
}

void ShopSwitchController::fetchShops()
{
    HttpUtil::create()->post(kShopsPath, QVariantMap(), this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 QList<InnerShopModel> shops;
                                 const QJsonArray entries = reply->value(QStringLiteral("innerShops")).toArray();
                                 for (const QJsonValue &entry : entries)
                                     shops.append(InnerShopModel::fromJson(entry.toObject()));
                                 const QString current = m_user.shopName.value_or(QString());
                                 // If ids 4 and 9 both carry the current name, 4 is selected and
                                 // then 9, so selectedShopChanged can be emitted twice.
                                 for (const InnerShopModel &shop : std::as_const(shops)) {
                                     // The last shop of that name wins; a shop without a name matches nobody.
                                     if (shop.name && *shop.name == current)
                                         selectedShop(shop.id.value_or(0));
                                 }
                                 m_allShops = shops;
                                 // Runs after m_allShops is set, because it filters that list; the
                                 // empty text shows the whole new list.
                                 filterShops(QString());
                             },
                             {.useLoading = true});
}

// Filters the full list each time, not the shown one, so going from "ab" back to "a" brings shops
// back. A shop without a name is shown only while the text is empty.
void ShopSwitchController::filterShops(const QString &text)
{
    QList<InnerShopModel> shown;
    if (text.isEmpty()) {
        shown = m_allShops;
    } else {
        for (const InnerShopModel &shop : std::as_const(m_allShops)) {
            if (shop.name && shop.name->contains(text, Qt::CaseInsensitive))
                shown.append(shop);
        }
    }
    m_shownShops = shown;
    Q_EMIT shownShopsChanged();
}

void ShopSwitchController::selectedShop(qint64 id)
{
    // Selecting the same shop again emits nothing.
    if (id == m_selectedShop)
        return;
    m_selectedShop = id;
    Q_EMIT selectedShopChanged();
}

void ShopSwitchController::switchShops(qint64 id)
{
    // The id is captured with the request, so the reply applies the shop that was posted even if
    // the tick has moved since.
    HttpUtil::create()->post(kSwitchPath, QVariantMap{{QStringLiteral("shopId"), id}}, this,
                             [this, id](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply)) {
                                     qCInfo(ShopSwitchLog) << "switch refused; nothing changes";
                                     return;
                                 }
                                 applySwitch(id);
                             },
                             {.useLoading = true});
}

// Called only after the server accepted the switch. Navigation comes last, so the user is already
// stored when the splash page is opened.
void ShopSwitchController::applySwitch(qint64 id)
{
    auto &container = pagekit::Container::instance();
    if (auto socket = container.find<SocketIoService>())
        socket->disconnect();
    // An unset id equals no number, not even 0, so only a shop with an id can match.
    const auto shop = std::find_if(m_allShops.cbegin(), m_allShops.cend(),
                                   [id](const InnerShopModel &s) { return s.id == id; });
    if (shop != m_allShops.cend()) {
        m_user.shopName = shop->name;
        m_user.shopId = shop->id;
    } else {
        // The server took a shop that is not in the list (none was ticked): keep the user's
        // shop as it is; the splash page starts over with what the server now says.
        qCWarning(ShopSwitchLog) << "switched to a shop that is not listed; the user keeps its shop";
    }
    // Runs in both cases; for an unlisted shop it writes back m_user with its shop unchanged.
    if (auto users = container.find<UserService>())
        users->setCurrentUser(m_user);
    qCInfo(ShopSwitchLog) << "shop switched; restarting at the splash page";
    PageRegistry::offAll(PageRoutes::kSplashView);
}

void ShopSwitchController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
