/*
 * Edits one vehicle's cargo-box password. onInit takes the vehicle from the page arguments; the
 * two field setters hold what is typed, and savePwd checks both, posts the new value and closes
 * the page on success. Input filtering is looser than the check on saving, so text that a field
 * accepts can still be refused.
 */
#include "modules/vehicle_password_edit/controllers/vehicle_password_edit_controller.h"

#include "env/app_settings.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_util.h"

#include <QRegularExpression>

namespace app {

QString VehiclePasswordEditController::filterInput(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    }
    // The cut comes after filtering, so dropped characters don't use up the length: "a1b2.345678"
    // gives "12.345".
    return kept.left(kMaxLength);
}

QString VehiclePasswordEditController::currentPwd() const
{
    // The default stands in only for an absent password; one that is present but empty is returned
    // as it is.
    return m_vehicle.pwd.value_or(AppSettings::defaultCargoBoxPassword());
}

void VehiclePasswordEditController::setNewPwd(const QString &text)
{
    pagekit::assign(this, m_newPwd, text, &VehiclePasswordEditController::newPwdChanged);
}

void VehiclePasswordEditController::setConfirmPwd(const QString &text)
{
    pagekit::assign(this, m_confirmPwd, text, &VehiclePasswordEditController::confirmPwdChanged);
}

void VehiclePasswordEditController::onInit()
{
    // Without a "vehicle" argument this yields a default-constructed model.
    m_vehicle = pagekit::Navigator::instance().arguments().value(QStringLiteral("vehicle")).value<VehicleModel>();
    QString shopName;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        shopName = users->currentUser().shopName.value_or(QString());
    m_title = CommonUtil::oneLine(m_vehicle.name) + QStringLiteral(" -") + shopName;
    Q_EMIT vehicleChanged();
}

void VehiclePasswordEditController::savePwd()
{
    // The raw texts are compared before trimming, so "1234" and "1234 " count as different.
    if (m_newPwd != m_confirmPwd) {
        CommonUtil::showToast(kMismatchToast);
        return;
    }
    const QString pwd = m_newPwd.trimmed();
    // Built once, as ^[0-9]{4,6}$. It refuses the point that filterInput lets through: "12.34"
    // fails here.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{%1,%2}$").arg(kMinLength).arg(kMaxLength));
    if (!kDigits.match(pwd).hasMatch()) {
        CommonUtil::showToast(kLengthToast);
        return;
    }
    QVariantMap form{{QStringLiteral("pwd"), pwd}};
    // The id is sent only when the model has one; no placeholder such as 0 goes out in its place.
    if (m_vehicle.id)
        form.insert(QStringLiteral("vehicleId"), *m_vehicle.id);
    HttpUtil::create()->post(kSavePath, form, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return; // HttpUtil has shown why; the fields stay for another try
                                 CommonUtil::showToast(kSavedToast);
                                 closeOwnRoute();
                             },
                             {.useLoading = true});
}

void VehiclePasswordEditController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
