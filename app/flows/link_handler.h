#pragma once

#include "ble/client/ble_adapter.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>

namespace app {

/// Handles one link opened by another app: asks the server what it stands for, opens the
/// Bluetooth control page for that vehicle and, once the page has gone, returns to the calling
/// app through the reply's return URL. Each link gets its own handler, which deletes itself when
/// it is done; links are handled side by side.
class LinkHandler : public QObject
{
    Q_OBJECT
public:
    /// Pause between the reply and the adapter check, giving the Bluetooth stack time to report.
    static constexpr auto kBleSettleWait = std::chrono::milliseconds(1800);

    /// Which control page a link opens.
    enum class Page { None, Landscape, Portrait };

    /// Subscribes to the stream of incoming links for the rest of the process; every link
    /// received goes to handle().
    static void subscribe();
    /// Starts handling `link`; the handler deletes itself when it is done.
    static LinkHandler *handle(const QString &link);

    /// The page named by the link's path segments, compared whole: "control" (landscape) wins
    /// over "control_new" (portrait).
    [[nodiscard]] static Page pageFor(const QUrl &link);
    /// Whether a return URL from the server may be opened: http(s) with a host, or a scheme of
    /// the settings' allow-list; never a local scheme (file: and the like) nor the app's own.
    [[nodiscard]] static bool isReturnUrlAllowed(const QUrl &url);

    /// Shortens the settle wait (tests); a negative value restores kBleSettleWait.
    static void setSettleWaitForTesting(std::chrono::milliseconds wait);

Q_SIGNALS:
    /// The handling has ended, whichever way.
    void finished();

private:
    explicit LinkHandler(QString link);

    void start();
    void onOperateInfo(const QJsonObject &reply);
    void checkAdapter();
    void openPage();
    void openReturnUrl();
    void stop();

    QString m_link;
    QUrl m_url;
    QVariantMap m_pageArguments;
    QString m_returnUrl;
};

} // namespace app
