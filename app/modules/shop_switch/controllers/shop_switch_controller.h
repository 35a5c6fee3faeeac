#pragma once

#include "data/models/community_models.h"
#include "data/models/user_model.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the shop switch "切换门店": the account's shops with a search, the ticked shop,
/// and the switch that records the new shop in the user and restarts at the splash page.
class ShopSwitchController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The shown shops as {id, name} maps, in the server's order.
    Q_PROPERTY(QVariantList shops READ shopRows NOTIFY shownShopsChanged)
    /// The "id" of the ticked shop (0: none).
    Q_PROPERTY(qint64 selectedShopId READ selectedShopId NOTIFY selectedShopChanged)
public:
    static inline const QString kShopsPath = QStringLiteral("/user/shops");
    static inline const QString kSwitchPath = QStringLiteral("/user/switch_shop");

    explicit ShopSwitchController(QObject *parent = nullptr);

    [[nodiscard]] const QList<InnerShopModel> &allShops() const { return m_allShops; }
    [[nodiscard]] const QList<InnerShopModel> &shownShops() const { return m_shownShops; }
    [[nodiscard]] QVariantList shopRows() const;
    [[nodiscard]] qint64 selectedShopId() const { return m_selectedShop; }
    [[nodiscard]] const UserModel &user() const { return m_user; }

    /// Loads the shops ("/user/shops") and ticks the one named like the user's shop.
    void fetchShops();
    /// Shows the shops whose name contains `text`, ignoring case; all of them for "".
    Q_INVOKABLE void filterShops(const QString &text);
    /// Ticks the shop `id`.
    Q_INVOKABLE void selectedShop(qint64 id);
    /// Asks to switch to the shop `id` and, on "status" 0, records it and restarts.
    Q_INVOKABLE void switchShops(qint64 id);
    /// "切换": switchShops with the ticked shop.
    Q_INVOKABLE void switchToSelected() { switchShops(m_selectedShop); }
    Q_INVOKABLE void back();

Q_SIGNALS:
    void shownShopsChanged();
    void selectedShopChanged();

protected:
    void onInit() override;

private:
    void applySwitch(qint64 id);

    QList<InnerShopModel> m_allShops;
    QList<InnerShopModel> m_shownShops;
    qint64 m_selectedShop = 0;
    UserModel m_user;
};

} // namespace app
