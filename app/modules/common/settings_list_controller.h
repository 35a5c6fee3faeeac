#pragma once

#include "data/models/notification_models.h"
#include "pagekit/controller.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// What the station master's settings page and the vehicle manager's "mine" tab share: the
/// current shop row, the rows only some users see, the version row with the update check's
/// flag and stored offer, the pages they open and the log-out.
class SettingsListController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of page controllers")
    /// "当前门店  " followed by the user's shop name, or by "暂无门店"; read when the page opens.
    Q_PROPERTY(QString shopLabel READ shopLabel NOTIFY userRowsChanged)
    /// "社区管理": unrestricted users whose type is not 7.
    Q_PROPERTY(bool showCommunity READ showCommunity NOTIFY userRowsChanged)
    /// "排班考勤": users whose type is not 7.
    Q_PROPERTY(bool showArrange READ showArrange NOTIFY userRowsChanged)
    /// "版本" + version name + "." + build number (just "版本." before the platform answers).
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionChanged)
    /// Set once the update check has found another version offered.
    Q_PROPERTY(bool hasNewVersion READ hasNewVersion NOTIFY hasNewVersionChanged)
public:
    explicit SettingsListController(QObject *parent = nullptr);

    [[nodiscard]] QString shopLabel() const { return m_shopLabel; }
    [[nodiscard]] bool showCommunity() const { return m_showCommunity; }
    [[nodiscard]] bool showArrange() const { return m_showArrange; }
    [[nodiscard]] QString version() const { return m_version; }
    [[nodiscard]] QString buildNumber() const { return m_buildNumber; }
    [[nodiscard]] QString versionText() const;
    [[nodiscard]] bool hasNewVersion() const { return m_hasNewVersion; }
    /// The last reply of the update check with "status" 200, whatever version it offers.
    [[nodiscard]] const std::optional<AppInfoContent> &offer() const { return m_offer; }

    /// Reads the package version name and build number from the platform.
    void getVersion();
    /// The update check in its bundle-identifier form: keeps a "status" 200 reply and sets the
    /// flag when it offers another version.
    void checkUpdate();

    /// The version row: opens the offered store page (see versionTapNeedsFlag).
    Q_INVOKABLE void openOffer();
    /// "当前门店": the shop switch.
    Q_INVOKABLE void goSwitchShop();
    Q_INVOKABLE void goCommunityManage();
    Q_INVOKABLE void goArrangement();
    Q_INVOKABLE void goAccountDeletion();
    /// "退出登录": asks, posts "/user/logout" and, only on "status" 0, runs the one log-out
    /// sequence with the toast "退出登录".
    Q_INVOKABLE void logout();
    /// The back arrow.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void userRowsChanged();
    void versionChanged();
    void hasNewVersionChanged();

protected:
    /// Whether the version row acts only while the flag is set (the "mine" tab), or whenever an
    /// offer is stored (the settings page).
    void setVersionTapNeedsFlag(bool needsFlag) { m_versionTapNeedsFlag = needsFlag; }
    /// Reads the user's rows, then starts reading the version and the update check.
    void onInit() override;
    void onReady() override;

private:
    void readUserRows();

    QString m_shopLabel;
    bool m_showCommunity = false;
    bool m_showArrange = false;
    QString m_version;
    QString m_buildNumber;
    bool m_hasNewVersion = false;
    std::optional<AppInfoContent> m_offer;
    bool m_versionTapNeedsFlag = false;
};

} // namespace app
