#pragma once

#include "data/models/user_model.h"
#include "services/user_session.h"
#include "toolkit/lifecycle.h"

#include <QObject>

#include <functional>

namespace kvstore {
class Container;
}

namespace app {

/// Whether the logged-in user is unrestricted: the negation of its isLimited (absent counts as
/// false). Set by the splash page and by the login page; read by the pages that hide features.
bool notLimited();
void setNotLimited(bool value);

/// Who is logged in, and the switches kept with it. Restores the user from the key-value store
/// "user_data" at start, owns it afterwards (login and shop switch set it, log-out clears it),
/// hands the login identity to the native message bridge, and clears the push badge whenever the
/// app comes back to the foreground. The token is never logged.
class UserService : public QObject, public toolkit::LifecycleObserver
{
    Q_OBJECT
    Q_PROPERTY(app::UserModel currentUser READ currentUser WRITE setCurrentUser NOTIFY currentUserChanged)
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool inReview READ inReview WRITE setInReview NOTIFY inReviewChanged)
    Q_PROPERTY(bool useKeyControl READ useKeyControl WRITE setUseKeyControl NOTIFY useKeyControlChanged)
public:
    static inline const QString kUserModelKey = QStringLiteral("USER_MODEL_KEY");
    static inline const QString kIsWorkingKey = QStringLiteral("IS_WORKING");
    static inline const QString kKeyControlKey = QStringLiteral("IS_KEY_CONTROL_MODE");
    static inline const QString kInReviewKey = QStringLiteral("IS_INREVIEW");
    static inline const QString kContainerName = QStringLiteral("user_data");
    static constexpr int kVehicleManagerType = 7;

    explicit UserService(QObject *parent = nullptr);
    ~UserService() override;

    /// Reads the package and device information, picks the API host by build flavour, opens the
    /// store, restores the user and the switches, and starts following the lifecycle. `done`
    /// runs when all of that is finished.
    void init(std::function<void()> done);

    /// The folder of the store (tests point it elsewhere); the app's private data folder by default.
    void setStorageDirectory(const QString &directory) { m_storageDirectory = directory; }

    [[nodiscard]] UserModel currentUser() const { return m_currentUser; }
    /// Sets the user (listeners rebuild), hands its id and token to the message bridge and stores the user.
    void setCurrentUser(const UserModel &user);
    /// True when the current user has an id and a token (UserModel::hasSession).
    [[nodiscard]] bool isLoggedIn() const;
    /// The login that is live now: the current user's id and token; none when nobody is logged in.
    [[nodiscard]] UserSession liveSession() const;
    /// Whether `session` (as a request carried it, or as a log-out button took it) is the login
    /// that is live now. One that has ended since (the user logged out, an expired login was
    /// answered, another login replaced it) is not: nothing its reply says concerns this login.
    [[nodiscard]] bool isLive(const UserSession &session) const;
    /// Whether `session` was a login and is no longer the live one. No login has not ended.
    [[nodiscard]] bool hasEnded(const UserSession &session) const { return !session.isNone() && !isLive(session); }

    [[nodiscard]] bool isWorking() const { return m_isWorking; }
    [[nodiscard]] bool inReview() const { return m_inReview; }
    [[nodiscard]] bool useKeyControl() const { return m_useKeyControl; }
    [[nodiscard]] QString appVersion() const { return m_appVersion; }
    [[nodiscard]] QString appBuildNumber() const { return m_appBuildNumber; }
    [[nodiscard]] QString deviceModel() const { return m_deviceModel; }
    [[nodiscard]] QString packageName() const { return m_packageName; }
    /// A development build: the package name ends exactly in ".dev".
    [[nodiscard]] bool isDevBuild() const { return isDevPackage(m_packageName); }
    static bool isDevPackage(const QString &packageName);

    /// Changes the stored user's shop name / user type in place; listeners are not told.
    void setShopName(const QString &name);
    void setUserType(qint64 userType);
    void setInReview(bool flag);
    void setUseKeyControl(bool flag);

    /// Forgets the logged-in user: empties currentUser, removes "USER_MODEL_KEY", "IS_WORKING"
    /// and "IS_INREVIEW" (keeps "IS_KEY_CONTROL_MODE"), then calls `callback`.
    void clearLoginStorage(const std::function<void()> &callback = {});

    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) override;

    /// The store, for tests.
    [[nodiscard]] kvstore::Container *userDataBox() const { return m_userDataBox; }

Q_SIGNALS:
    void currentUserChanged();
    void isWorkingChanged();
    void inReviewChanged();
    void useKeyControlChanged();

private:
    void openStore();
    void restore();
    void storeUser();
    void handOverLogin() const;

    kvstore::Container *m_userDataBox = nullptr;
    UserModel m_currentUser;
    bool m_isWorking = false;
    bool m_inReview = false;
    bool m_useKeyControl = false;
    QString m_appVersion;
    QString m_appBuildNumber;
    QString m_deviceModel;
    QString m_packageName;
    QString m_storageDirectory;
};

} // namespace app
