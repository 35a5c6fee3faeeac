#pragma once

#include "pagekit/controller.h"
#include "pagekit/observable.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The developer environment page's logic: offers three API base URLs, switches the app's
/// apiBaseUrl to the chosen one (the development host as soon as the page opens), and keeps a
/// proxy switch and address that live only on this page.
class DevEnvConfigController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The proxy address field's text: digits and "." only, at most 15 characters.
    Q_PROPERTY(QString proxyAddress READ proxyAddress WRITE setProxyAddress NOTIFY proxyAddressChanged)
    /// The base URLs offered, in order: private-network server, development, production.
    Q_PROPERTY(QStringList baseUrls READ baseUrls CONSTANT)
    Q_PROPERTY(bool useProxy READ useProxy NOTIFY useProxyChanged)
    /// The base URL marked as chosen.
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY currentUrlChanged)
    /// apiBaseUrl as it was when the page was last (re)built: the header card's value.
    Q_PROPERTY(QString shownBaseUrl READ shownBaseUrl NOTIFY shownBaseUrlChanged)
    Q_PROPERTY(int proxyMaxLength READ proxyMaxLength CONSTANT)
public:
    static constexpr int kProxyMaxLength = 15;

    DevEnvConfigController();

    [[nodiscard]] QString proxyAddress() const { return m_proxyAddress; }
    /// Keeps only digits and "." of `text`, cut to 15 characters; a change asks the whole app
    /// to rebuild its screens.
    void setProxyAddress(const QString &text);
    [[nodiscard]] int proxyMaxLength() const { return kProxyMaxLength; }
    [[nodiscard]] QStringList baseUrls() const { return m_baseUrls; }
    [[nodiscard]] bool useProxy() const { return m_useProxy; }
    [[nodiscard]] QString currentUrl() const { return m_currentUrl; }
    [[nodiscard]] QString shownBaseUrl() const { return m_shownBaseUrl; }

    /// Switches apiBaseUrl to the entry at `index` and marks it chosen.
    Q_INVOKABLE void chooseUrl(int index);
    Q_INVOKABLE void toggleUseProxy();
    /// Opens a new login page over this page with a dialog-style transition.
    Q_INVOKABLE void openLogin();

    /// What the proxy field accepts of `text`.
    [[nodiscard]] static QString filterProxyText(const QString &text);

Q_SIGNALS:
    void proxyAddressChanged();
    void useProxyChanged();
    void currentUrlChanged();
    void shownBaseUrlChanged();

protected:
    void onInit() override;
    void onReady() override;

private:
    void setCurrentUrl(const QString &url)
    {
        pagekit::assign(this, m_currentUrl, url, &DevEnvConfigController::currentUrlChanged);
    }
    void setUseProxy(bool value) { pagekit::assign(this, m_useProxy, value, &DevEnvConfigController::useProxyChanged); }
    void setShownBaseUrl(const QString &url)
    {
        pagekit::assign(this, m_shownBaseUrl, url, &DevEnvConfigController::shownBaseUrlChanged);
    }
    void refreshShownBaseUrl();

    QString m_proxyAddress;
    QStringList m_baseUrls;
    bool m_useProxy = false;
    QString m_currentUrl;
    QString m_shownBaseUrl;
};

} // namespace app
