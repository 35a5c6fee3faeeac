/*
 * Holds the current user and its switches in memory, restores them from a key-value container and
 * passes the login to the native message bridge. init is a chain of callbacks: package
 * information, device information, then API host, store, lifecycle observer and restore. Until
 * that chain opens the store, m_userDataBox is null and setters change memory only. A session is
 * compared by value with one built afresh from the current user, so a session taken earlier stops
 * being live once the id or token differs.
 */
#include "services/user_service.h"

#include "device_info/client/device_info.h"
#include "env/app_settings.h"
#include "env/env.h"
#include "kvstore/container.h"
#include "message_bridge/client/message_bridge.h"
#include "package_info/client/package_info.h"
#include "utils/jpush_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(UserServiceLog, "app.user")

namespace app {

namespace {
// Kept in memory only, so each start of the process begins with true until setNotLimited is
// called.
bool g_notLimited = true;
} // namespace

bool notLimited()
{
    return g_notLimited;
}

void setNotLimited(bool value)
{
    g_notLimited = value;
}

UserService::UserService(QObject *parent)
    : QObject(parent)
{
}

UserService::~UserService()
{
    // init registers this object with a process-wide singleton, which must not keep a pointer to
    // it after destruction.
    toolkit::Lifecycle::instance().removeObserver(this);
}

bool UserService::isDevPackage(const QString &packageName)
{
    // The comparison is case-sensitive and looks at the end only: "a.b.dev" matches, "a.b.dev2"
    // and "a.b.DEV" do not, nor does the empty name held before init.
    return packageName.endsWith(QLatin1String(".dev"));
}

void UserService::init(std::function<void()> done)
{
    plugins::PackageInfo::fromPlatform(this, [this, done](const plugins::PackageInfo &package) {
        m_appVersion = package.version;
        m_appBuildNumber = package.buildNumber;
        m_packageName = package.packageName;
        plugins::DeviceInfo::fromPlatform(this, [this, done](const plugins::DeviceInfo &device) {
            m_deviceModel = device.model;
            // Needs m_packageName from the outer reply, and comes before restore so that listeners
            // to the restored user already find the right host.
            setApiBaseUrl(isDevBuild() ? AppSettings::developmentApiBaseUrl() : AppSettings::productionApiBaseUrl());
            openStore();
            toolkit::Lifecycle::instance().addObserver(this);
            restore();
            qCInfo(UserServiceLog) << "user service ready; logged in:" << isLoggedIn();
            if (done)
                done();
        });
    });
}

void UserService::openStore()
{
    // The directory is read only here, so setStorageDirectory has an effect only when called
    // before this point.
    m_userDataBox = m_storageDirectory.isEmpty() ? kvstore::Container::open(kContainerName, this)
                                                 : kvstore::Container::open(kContainerName, m_storageDirectory, this);
}

void UserService::restore()
{
    const QJsonValue stored = m_userDataBox->read(kUserModelKey);
    if (stored.isObject()) {
        // Assigned directly, because setCurrentUser would write the value just read straight back
        // to the store.
        m_currentUser = UserModel::fromJson(stored.toObject());
        Q_EMIT currentUserChanged();
        handOverLogin();
    }
    const QJsonValue working = m_userDataBox->read(kIsWorkingKey);
    // A missing or non-boolean entry leaves the member as it is, and the signal is sent only for a
    // real change.
    if (working.isBool() && working.toBool() != m_isWorking) {
        m_isWorking = working.toBool();
        Q_EMIT isWorkingChanged();
    }
    const QJsonValue keyControl = m_userDataBox->read(kKeyControlKey);
    if (keyControl.isBool() && keyControl.toBool() != m_useKeyControl) {
        m_useKeyControl = keyControl.toBool();
        Q_EMIT useKeyControlChanged();
    }
    // Unlike the two switches above, a missing or non-boolean entry counts as false here.
    const bool inReview = m_userDataBox->read(kInReviewKey).toBool(false);
    if (inReview != m_inReview) {
        m_inReview = inReview;
        Q_EMIT inReviewChanged();
    }
}

bool UserService::isLoggedIn() const
{
    return m_currentUser.hasSession();
}

UserSession UserService::liveSession() const
{
    if (!m_currentUser.hasSession())
        return {};
    // Dereferencing id and token relies on the hasSession check above. An id of 42 becomes the
    // text "42".
    return {QByteArray::number(*m_currentUser.id), m_currentUser.token->toUtf8()};
}

bool UserService::isLive(const UserSession &session) const
{
    // Without the isNone test, an empty session would equal the empty live session while nobody is
    // logged in, and would pass as live.
    return !session.isNone() && session == liveSession();
}

void UserService::handOverLogin() const
{
    if (!m_currentUser.hasSession())
        return;
    plugins::MessageBridge::setLoginInfo(QString::number(*m_currentUser.id), *m_currentUser.token);
}

void UserService::setCurrentUser(const UserModel &user)
{
    // A whole new user always notifies, even when it equals the old one.
    m_currentUser = user;
    Q_EMIT currentUserChanged();
    handOverLogin();
    storeUser();
}

void UserService::storeUser()
{
    // The whole user is one JSON value under one key, so changing a single field rewrites all of
    // it.
    if (m_userDataBox)
        m_userDataBox->write(kUserModelKey, m_currentUser.toJson());
}

void UserService::setShopName(const QString &name)
{
    m_currentUser.shopName = name;
    storeUser();
}

void UserService::setUserType(qint64 userType)
{
    m_currentUser.userType = userType;
    storeUser();
}

void UserService::setInReview(bool flag)
{
    if (flag != m_inReview) {
        m_inReview = flag;
        Q_EMIT inReviewChanged();
    }
    // Written even when the flag has not changed, so a default that was set explicitly also ends
    // up in the store.
    if (m_userDataBox)
        m_userDataBox->write(kInReviewKey, flag);
}

void UserService::setUseKeyControl(bool flag)
{
    if (flag != m_useKeyControl) {
        m_useKeyControl = flag;
        Q_EMIT useKeyControlChanged();
    }
    if (m_userDataBox)
        m_userDataBox->write(kKeyControlKey, flag);
}

void UserService::clearLoginStorage(const std::function<void()> &callback)
{
    // Emptied before the signal, so listeners already see isLoggedIn as false and the old session
    // as ended.
    m_currentUser = UserModel();
    Q_EMIT currentUserChanged();
    if (m_userDataBox)
        m_userDataBox->remove(kUserModelKey);
    if (m_isWorking) {
        m_isWorking = false;
        Q_EMIT isWorkingChanged();
    }
    if (m_userDataBox) {
        m_userDataBox->remove(kIsWorkingKey);
        m_userDataBox->remove(kInReviewKey);
    }
    if (callback)
        callback();
}

void UserService::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    if (state == toolkit::AppLifecycleState::Resumed)
        JpushUtil::clearBadge();
}

} // namespace app
