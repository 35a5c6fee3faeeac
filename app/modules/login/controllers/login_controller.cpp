/*
 * Drives the login by phone number and SMS code. phoneTextChanged and codeTextChanged take text
 * that is already formatted and recompute whether the code button and the login button are live.
 * requestVerifyCode stores the verification id that doLoginWithVerifyCode later sends with the
 * number and the code, so a code request has to come before a login. handleLoginReply stores the
 * user in UserService, starts the socket with that user's id and token, and then replaces the
 * login page with the one that fits the account.
 */
#include "modules/login/controllers/login_controller.h"

#include "env/app_settings.h"
#include "modules/login/controllers/phone_input_formatter.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "status_bar/client/status_bar.h"
#include "url_launcher/client/url_launcher.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/num_display_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "utils/reg_util.h"
#include "utils/shake_detector.h"
#include "widgets/dialog_util.h"
#include "widgets/count_down_widget.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(LoginLog, "app.login")

namespace app {

namespace {

// The URL is escaped because it lands inside a quoted attribute, while the label goes in as it is,
// so pass labels without markup. The three-argument arg() fills the places in one pass, so a "%2"
// inside the URL stays untouched. QColor::name() drops the alpha byte: 0xFF0855F2 becomes
// "#0855f2".
QString linkHtml(const QString &url, const QString &label)
{
    return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none; font-weight:bold\">%3</a>")
        .arg(url.toHtmlEscaped(), QColor::fromRgba(LoginController::kLinkColor).name(), label);
}

pagekit::RouteOptions withoutTransition()
{
    return pagekit::RouteOptions::of(pagekit::Route::Transition::None);
}

} // namespace

LoginController::LoginController() = default;

LoginController::~LoginController() = default;

QString LoginController::agreementUrl()
{
    return AppSettings::webPageHost() + kAgreementPath;
}

QString LoginController::privacyUrl()
{
    return AppSettings::webPageHost() + kPrivacyPath;
}

QColor LoginController::loginButtonColor() const
{
    return QColor::fromRgba(m_canLogin ? kLoginEnabledColor : kLoginDisabledColor);
}

QString LoginController::agreementRichText() const
{
    return QStringLiteral("我已阅读并同意") + linkHtml(agreementUrl(), QStringLiteral(" 用户协议 "))
           + QStringLiteral("以及") + linkHtml(privacyUrl(), QStringLiteral(" 隐私政策 "))
           + QStringLiteral("，未注册的手机号码登录后将自动注册");
}

QString LoginController::consentRichText() const
{
    return QStringLiteral("我已阅读并同意") + linkHtml(agreementUrl(), QStringLiteral("《用户协议》"))
           + QStringLiteral("以及") + linkHtml(privacyUrl(), QStringLiteral("《隐私协议》"));
}

void LoginController::onInit()
{
    Controller::onInit();
    // The light style holds until a user has been stored; handleLoginReply then switches to the
    // dark one.
    applyStatusBarStyle(StatusBarContent::Light);
}

void LoginController::onReady()
{
    configEnv();
}

void LoginController::onClose()
{
    // The pointer is null unless configEnv made a detector, which it does in development builds
    // only.
    if (m_shakeDetector)
        m_shakeDetector->stopListening();
}

void LoginController::configEnv()
{
    auto users = pagekit::Container::instance().find<UserService>();
    // The test of m_shakeDetector keeps a repeated call from creating a second detector, which
    // would open the environment page through a second connection.
    if (!users || !users->isDevBuild() || m_shakeDetector)
        return;
    // The controller owns the detector as its QObject parent; the QPointer member only observes
    // it.
    m_shakeDetector = new ShakeDetector(this);
    connect(m_shakeDetector, &ShakeDetector::shaken, this, &LoginController::openDevEnvPage);
    m_shakeDetector->startListening();
    qCInfo(LoginLog) << "development build: shake to open the environment page";
}

void LoginController::openDevEnvPage()
{
    // Pushing the page that is already on top does nothing, so shaking again while the
    // environment page shows opens no second one.
    PageRegistry::to(PageRoutes::kDevEnvConfig, {}, pagekit::RouteOptions::of(pagekit::Route::Transition::DialogStyle));
}

QVariantMap LoginController::formatPhoneInput(const QString &edited, int cursor) const
{
    const PhoneInputFormatter::Result result = PhoneInputFormatter::format(edited, cursor);
    return {{QStringLiteral("text"), result.text}, {QStringLiteral("cursor"), result.cursor}};
}

// Keeps the first four ASCII digits and drops the rest: "12a345" gives "1234". The explicit range
// also drops full-width and other Unicode digits, which QChar::isDigit() would let through.
QString LoginController::formatCodeInput(const QString &edited) const
{
    QString digits;
    for (const QChar c : edited) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < kCodeLength)
            digits.append(c);
    }
    return digits;
}

void LoginController::phoneTextChanged(const QString &text)
{
    setPhoneNum(text);
    // The length counts the two grouping spaces: 3 + 1 + 4 + 1 + 4 = 13. Eleven digits without
    // spaces therefore do not enable the button.
    setCanGetCode(text.size() == kPhoneLength && RegUtil::isPhone(text));
    // Reads the m_canGetCode set on the line before, so the two calls must stay in this order.
    setCanLogin(m_canGetCode && RegUtil::isPhone(text) && m_code.size() == kCodeLength);
}

void LoginController::codeTextChanged(const QString &text)
{
    setCode(text);
    // Both text handlers recompute this flag, so the fields may be filled in either order.
    setCanLogin(RegUtil::isPhone(m_phoneNum) && text.size() == kCodeLength);
}

void LoginController::toggleAgreed()
{
    setAgreed(!m_agreed);
}

void LoginController::requestVerifyCode(LoginFormCodeState *button)
{
    // The button may be destroyed while the request runs. The id is still stored then, and only
    // the button's own update is skipped.
    QPointer<LoginFormCodeState> target(button);
    getVerifyCode([this, target](CodeOutcome outcome, const QString &bizId) {
        // Stored for every outcome: a request that ends without a code replaces an earlier id with
        // "0".
        setBizId(bizId);
        if (!target)
            return;
        // Without an answer nothing was sent: the user may ask again at once. An answer with
        // another status may be the server's rate limit, so the count-down runs as usual.
        if (outcome == CodeOutcome::NoReply)
            target->resetAfterNoReply();
        else
            target->startTimer();
    });
}

void LoginController::getVerifyCode(std::function<void(CodeOutcome, const QString &)> callback)
{
    const QVariantMap form{{QStringLiteral("mobile"), NumDisplayUtil::getPhoneNum(m_phoneNum)}};
    // The shared client keeps the API host of its first use.
    HttpUtil::getInstance().post(kVerifyCodePath, form, this,
                                 [callback = std::move(callback)](const HttpUtil::Reply &reply) {
                                     if (!callback)
                                         return;
                                     // The missing reply is tested first because the later
                                     // branches dereference it. A status 0 with an empty bizId
                                     // then ends as Refused with a toast from here; another status
                                     // also ends as Refused, but adds no toast here.
                                     if (!reply) {
                                         callback(CodeOutcome::NoReply, QStringLiteral("0"));
                                     } else if (const auto bizId = bizIdOfCodeReply(*reply)) {
                                         callback(CodeOutcome::Sent, *bizId);
                                     } else {
                                         // A success without its verification id is no code
                                         // either: the client said nothing, so the page does.
                                         if (HttpUtil::succeeded(reply))
                                             CommonUtil::showToast(kNoCodeMessage);
                                         callback(CodeOutcome::Refused, QStringLiteral("0"));
                                     }
                                 },
                                 {.useLoading = true});
}

void LoginController::loginBtnClick()
{
    // This test, not the button's colour, is what stops a login with an incomplete form.
    if (!m_canLogin)
        return;
    if (m_agreed) {
        doLoginWithVerifyCode();
        return;
    }
    showConsentDialog();
}

void LoginController::doLoginWithVerifyCode()
{
    const QVariantMap form{
        {QStringLiteral("mobile"), NumDisplayUtil::getPhoneNum(m_phoneNum)},
        {QStringLiteral("bizId"), m_bizId},
        {QStringLiteral("code"), m_code},
    };
    HttpUtil::create()->post(kLoginPath, form, this,
                             [this](const HttpUtil::Reply &reply) {
                                 // Every answer is passed on whatever its status, because
                                 // handleLoginReply treats the review status and error messages
                                 // itself. Without an answer the form stays as it was, so the user
                                 // can tap again.
                                 if (reply)
                                     handleLoginReply(*reply);
                             },
                             {.useLoading = true});
}

std::optional<UserModel> LoginController::userOfLoginReply(const QJsonObject &reply)
{
    if (HttpUtil::statusOf(reply) != 0)
        return std::nullopt;
    const QJsonValue userInfo = reply.value(QStringLiteral("userInfo"));
    if (!userInfo.isObject())
        return std::nullopt;
    UserModel user = UserModel::fromJson(userInfo.toObject());
    // handleLoginReply dereferences the id and the token without a further test and relies on this
    // check.
    if (!user.hasSession())
        return std::nullopt;
    return user;
}

std::optional<QString> LoginController::bizIdOfCodeReply(const QJsonObject &reply)
{
    if (HttpUtil::statusOf(reply) != 0)
        return std::nullopt;
    const QJsonValue bizId = reply.value(QStringLiteral("bizId"));
    // A bizId sent as a number is rejected like an empty one, since only a JSON string passes.
    if (!bizId.isString() || bizId.toString().isEmpty())
        return std::nullopt;
    return bizId.toString();
}

void LoginController::handleLoginReply(const QJsonObject &reply)
{
    const int status = HttpUtil::statusOf(reply);
    // Must come before the general status test, which would show this status as an error toast. No
    // user is stored on this path.
    if (status == kInReviewStatus) {
        qCInfo(LoginLog) << "account under review";
        setPhoneNum({});
        setCode({});
        PageRegistry::offAll(PageRoutes::kInreviewPage, {}, withoutTransition());
        return;
    }
    if (status != 0) {
        CommonUtil::showToast(reply.value(QStringLiteral("msg")).toString());
        return;
    }

    const QJsonObject userInfo = reply.value(QStringLiteral("userInfo")).toObject();
    const std::optional<UserModel> loggedIn = userOfLoginReply(reply);
    if (!loggedIn) {
        // Storing it would log in as nobody: every request would then come back "login expired".
        qCWarning(LoginLog) << "login reply without a user id and token; the login failed";
        CommonUtil::showToast(kNoUserMessage);
        return;
    }
    auto &container = pagekit::Container::instance();
    auto users = container.find<UserService>();
    if (!users) {
        qCWarning(LoginLog) << "no user service; login reply dropped";
        return;
    }
    users->setCurrentUser(*loggedIn);
    applyStatusBarStyle(StatusBarContent::Dark);
    // Read back from the service, so the socket and the routing below work with the stored record.
    // The user therefore has to be set first.
    const UserModel user = users->currentUser();
    if (auto socket = container.find<SocketIoService>())
        socket->startCon(*user.id, *user.token);
    // An absent isLimited counts as not limited, so true is passed.
    setNotLimited(!user.isLimited.value_or(false));

    const bool inReview = userInfo.value(QStringLiteral("isInReview")).toBool();
    qCInfo(LoginLog) << "logged in; user type" << user.userType.value_or(-1) << "in review" << inReview;
    // The review flag wins over the user type: a vehicle manager still under review goes to the
    // review page. A missing user type is compared as 0.
    if (inReview)
        PageRegistry::offAll(PageRoutes::kInreviewPage, {}, withoutTransition());
    else if (user.userType.value_or(0) == UserService::kVehicleManagerType)
        PageRegistry::offAll(PageRoutes::kTenantModeTab, {}, withoutTransition());
    else
        PageRegistry::offAll(PageRoutes::kMainTab, {}, withoutTransition());
}

void LoginController::launchUrl(const QString &url)
{
    const QUrl target(url);
    // The answer arrives through a callback, so the lambda holds its own copy of the target; the
    // `url` reference may be gone by then.
    plugins::UrlLauncher::canLaunch(target, this, [this, target](bool can) {
        if (can)
            plugins::UrlLauncher::launch(target, this);
    });
}

void LoginController::showConsentDialog()
{
    DialogOptions options;
    options.title = QStringLiteral("提示");
    options.contentWidget = DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/modules/login/views/ConsentContent.qml")),
                                         {{QStringLiteral("consentText"), consentRichText()},
                                          {QStringLiteral("controller"), QVariant::fromValue(this)}}};
    options.cancelBtnTitle = QStringLiteral("不同意");
    options.confirmBtnTitle = QStringLiteral("同意并登录");
    options.onConfirm = pagekit::guarded(this, [this] {
        // Consent is recorded before the request goes out, so if the login fails, the next tap on
        // the button logs in without asking again. Declining has no handler here and leaves the
        // form unchanged.
        setAgreed(true);
        doLoginWithVerifyCode();
    });
    DialogUtil::showDialog(std::move(options));
}

void LoginController::applyStatusBarStyle(StatusBarContent content)
{
    plugins::StatusBar::setStyle(content == StatusBarContent::Light ? plugins::StatusBar::Style::Light
                                                                    : plugins::StatusBar::Style::Dark);
}

} // namespace app
