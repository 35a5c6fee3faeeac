#pragma once

#include "data/models/user_model.h"
#include "pagekit/controller.h"
#include "pagekit/observable.h"
#include "utils/shake_detector.h"
#include "widgets/count_down_widget.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace app {


/// The login page: a mainland mobile number and a 4-digit SMS code. Keeps the form's state,
/// requests the code, logs in and leads to the user's home (or the account-review page); in
/// development builds a shake of the phone opens the developer environment page.
class LoginController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The phone field's text as shown, grouping spaces included.
    Q_PROPERTY(QString phoneNum READ phoneNum NOTIFY phoneNumChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    /// The phone field holds a complete, valid number: the SMS-code button is live.
    Q_PROPERTY(bool canGetCode READ canGetCode NOTIFY canGetCodeChanged)
    /// Number valid and code complete: the login button is coloured and acts.
    Q_PROPERTY(bool canLogin READ canLogin NOTIFY canLoginChanged)
    Q_PROPERTY(bool agreed READ agreed NOTIFY agreedChanged)
    /// The verification id of the last code request, sent back with the login.
    Q_PROPERTY(QString bizId READ bizId NOTIFY bizIdChanged)
    Q_PROPERTY(QColor loginButtonColor READ loginButtonColor NOTIFY canLoginChanged)
    /// The agreement row's text (rich text; its links carry the pages' URLs).
    Q_PROPERTY(QString agreementRichText READ agreementRichText CONSTANT)
    /// The consent dialog's content (rich text; its links carry the pages' URLs).
    Q_PROPERTY(QString consentRichText READ consentRichText CONSTANT)
    Q_PROPERTY(int countdownSeconds READ countdownSeconds CONSTANT)
public:
    static constexpr int kPhoneLength = 13;
    static constexpr int kCodeLength = 4;
    static constexpr int kCountdownSeconds = 60;
    static constexpr int kInReviewStatus = 1003;
    static constexpr QRgb kLoginEnabledColor = 0xFF0855F2;
    static constexpr QRgb kLoginDisabledColor = 0x990D6AF7;
    static constexpr QRgb kLinkColor = 0xFF0855F2;
    static inline const QString kVerifyCodePath = QStringLiteral("/login/get_verify_code_with_phone");
    static inline const QString kLoginPath = QStringLiteral("/login/login_with_verify_code");
    static inline const QString kAgreementPath = QStringLiteral("/static/app/web/agreement.html");
    static inline const QString kPrivacyPath = QStringLiteral("/static/app/web/privacy.html");
    /// Shown when the server reports a login as done but sends no user id and token.
    static inline const QString kNoUserMessage = QStringLiteral("登录失败,请重试");
    /// Shown when the server reports a code as sent but names no verification id.
    static inline const QString kNoCodeMessage = QStringLiteral("验证码发送失败,请重试");

    /// How a code request ended.
    enum class CodeOutcome {
        Sent,    ///< the server sent a code ("bizId" in the reply)
        Refused, ///< the server answered with another status (its message was shown)
        NoReply, ///< no answer: no connectivity or a transport failure
    };
    Q_ENUM(CodeOutcome)

    LoginController();
    ~LoginController() override;

    [[nodiscard]] QString phoneNum() const { return m_phoneNum; }
    [[nodiscard]] QString code() const { return m_code; }
    [[nodiscard]] bool canGetCode() const { return m_canGetCode; }
    [[nodiscard]] bool canLogin() const { return m_canLogin; }
    [[nodiscard]] bool agreed() const { return m_agreed; }
    [[nodiscard]] QString bizId() const { return m_bizId; }
    [[nodiscard]] QColor loginButtonColor() const;
    [[nodiscard]] QString agreementRichText() const;
    [[nodiscard]] QString consentRichText() const;
    [[nodiscard]] int countdownSeconds() const { return kCountdownSeconds; }
    /// The shake detector of a development build (null otherwise, and before onReady).
    [[nodiscard]] ShakeDetector *shakeDetector() const { return m_shakeDetector; }

    [[nodiscard]] static QString agreementUrl();
    [[nodiscard]] static QString privacyUrl();

    /// The phone field's input rules for one edit: {"text", "cursor"} to put into the field.
    Q_INVOKABLE [[nodiscard]] QVariantMap formatPhoneInput(const QString &edited, int cursor) const;
    /// The code field's input rules: digits only, at most four.
    Q_INVOKABLE [[nodiscard]] QString formatCodeInput(const QString &edited) const;
    /// The phone field's text changed (already formatted).
    Q_INVOKABLE void phoneTextChanged(const QString &text);
    Q_INVOKABLE void codeTextChanged(const QString &text);
    /// A tap on the agreement row outside its links.
    Q_INVOKABLE void toggleAgreed();
    /// The SMS-code button asks for a code: requests it, then starts the button's count-down
    /// (or makes it live again when no answer came).
    Q_INVOKABLE void requestVerifyCode(app::LoginFormCodeState *button);
    /// The login button.
    Q_INVOKABLE void loginBtnClick();
    /// Opens `url` with the URL launcher when it can be opened; otherwise nothing happens.
    Q_INVOKABLE void launchUrl(const QString &url);

    /// The code request; `callback` gets the outcome and the verification id ("0" unless sent).
    void getVerifyCode(std::function<void(CodeOutcome outcome, const QString &bizId)> callback);
    /// The login request and the routing after it.
    void doLoginWithVerifyCode();

    /// The user a login reply logs in: only a reply of status 0 whose "userInfo" carries a user
    /// id and a token logs anybody in (UserModel::hasSession). Anything else is a failed login.
    [[nodiscard]] static std::optional<UserModel> userOfLoginReply(const QJsonObject &reply);
    /// The verification id of a code reply: only a reply of status 0 with a non-empty "bizId".
    [[nodiscard]] static std::optional<QString> bizIdOfCodeReply(const QJsonObject &reply);

Q_SIGNALS:
    void phoneNumChanged();
    void codeChanged();
    void canGetCodeChanged();
    void canLoginChanged();
    void agreedChanged();
    void bizIdChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    enum class StatusBarContent { Light, Dark };

    void configEnv();
    void openDevEnvPage();
    void showConsentDialog();
    void handleLoginReply(const QJsonObject &reply);
    static void applyStatusBarStyle(StatusBarContent content);

    void setPhoneNum(const QString &v) { pagekit::assign(this, m_phoneNum, v, &LoginController::phoneNumChanged); }
    void setCode(const QString &v) { pagekit::assign(this, m_code, v, &LoginController::codeChanged); }
    void setCanGetCode(bool v) { pagekit::assign(this, m_canGetCode, v, &LoginController::canGetCodeChanged); }
    void setCanLogin(bool v) { pagekit::assign(this, m_canLogin, v, &LoginController::canLoginChanged); }
    void setAgreed(bool v) { pagekit::assign(this, m_agreed, v, &LoginController::agreedChanged); }
    void setBizId(const QString &v) { pagekit::assign(this, m_bizId, v, &LoginController::bizIdChanged); }

    QString m_phoneNum;
    QString m_code;
    bool m_canGetCode = false;
    bool m_canLogin = false;
    bool m_agreed = false;
    QString m_bizId;
    QPointer<ShakeDetector> m_shakeDetector;
};

} // namespace app
