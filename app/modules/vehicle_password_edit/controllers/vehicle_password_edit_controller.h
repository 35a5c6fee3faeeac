#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The cargo-box password page of one vehicle: shows the current password and sets a new one
/// of four to six digits. The password is shown on purpose but never logged.
class VehiclePasswordEditController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The vehicle's name, " -" and the logged-in user's shop name.
    Q_PROPERTY(QString title READ title NOTIFY vehicleChanged)
    /// The vehicle's current cargo-box password.
    Q_PROPERTY(QString currentPwd READ currentPwd NOTIFY vehicleChanged)
    /// The text of the field "新密码".
    Q_PROPERTY(QString newPwd READ newPwd WRITE setNewPwd NOTIFY newPwdChanged)
    /// The text of the field "再次输入".
    Q_PROPERTY(QString confirmPwd READ confirmPwd WRITE setConfirmPwd NOTIFY confirmPwdChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr int kMinLength = 4;
    static constexpr int kMaxLength = 6;
    static inline const QString kSavePath = QStringLiteral("/veh_manager/save_vehicle_pwd");
    static inline const QString kMismatchToast = QStringLiteral("密码验证不一致,请重新输入");
    static inline const QString kLengthToast = QStringLiteral("密码为4-6位数字");
    static inline const QString kSavedToast = QStringLiteral("修改成功, 请稍等一分钟生效");

    /// What a password field accepts of `text`: its digits and points, at most six (a point is
    /// typed as the offline-code field takes it; saving still asks for four to six digits).
    Q_INVOKABLE static QString filterInput(const QString &text);

    [[nodiscard]] VehicleModel vehicle() const { return m_vehicle; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString currentPwd() const;
    [[nodiscard]] QString newPwd() const { return m_newPwd; }
    void setNewPwd(const QString &text);
    [[nodiscard]] QString confirmPwd() const { return m_confirmPwd; }
    void setConfirmPwd(const QString &text);
    [[nodiscard]] int maxLength() const { return kMaxLength; }

    /// Checks the two fields (equal first, then four to six digits, each refusal a toast) and
    /// sends the new password; on success shows "修改成功, 请稍等一分钟生效" and leaves the page,
    /// otherwise the page stays with both fields as they are.
    Q_INVOKABLE void savePwd();
    /// Leaves the page.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void vehicleChanged();
    void newPwdChanged();
    void confirmPwdChanged();

protected:
    void onInit() override;

private:
    VehicleModel m_vehicle;
    QString m_title;
    QString m_newPwd;
    QString m_confirmPwd;
};

} // namespace app
