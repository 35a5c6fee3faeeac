#pragma once

#include "data/models/notification_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the arrival-notification editor "添加通知": the number and name of who is
/// told, the stations (picked on the station picker), SMS or call, and saving after a
/// confirmation. Opened without arguments to add a setting, with {"item"} to edit one.
class AddNotifyConfigController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    /// The texts the two fields start with (read once, when the fields are made).
    Q_PROPERTY(QString initialPhone READ initialPhone CONSTANT)
    Q_PROPERTY(QString initialName READ initialName CONSTANT)
    /// "请输入正确的手机号" once the typed number fails the check, else "".
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY phoneChanged)
    /// "姓名不能超过四个字符" for a name longer than four characters, else "".
    Q_PROPERTY(QString nameError READ nameError NOTIFY nameChanged)
    /// "请选择站点" is shown while this is "": the selected stations' names joined with "、".
    Q_PROPERTY(QString stationsText READ stationsText NOTIFY selectedStationsChanged)
    /// 0 SMS ("短信通知"), 1 phone call ("电话通知").
    Q_PROPERTY(int notifyType READ notifyType WRITE setNotifyType NOTIFY notifyTypeChanged)
public:
    static inline const QString kCreatePath = QStringLiteral("/veh_manager_sms/create");
    static inline const QString kUpdatePath = QStringLiteral("/veh_manager_sms/update");
    static constexpr int kPhoneLength = 11;
    static constexpr int kNameLength = 4;

    explicit AddNotifyConfigController(QObject *parent = nullptr)
        : Controller(parent)
    {
    }

    /// Eleven digits, the first 1 and the second 3 to 9.
    [[nodiscard]] static bool isPhoneValid(const QString &phone);

    [[nodiscard]] QString phone() const { return m_phone; }
    /// Takes the typed number, cut to 11 characters.
    void setPhone(const QString &phone);
    [[nodiscard]] QString name() const { return m_name; }
    /// Takes the typed name, cut to 4 characters as a person counts them (an emoji is one).
    void setName(const QString &name);
    [[nodiscard]] QString initialPhone() const { return m_initialPhone; }
    [[nodiscard]] QString initialName() const { return m_initialName; }
    [[nodiscard]] QString phoneError() const { return m_phoneError; }
    [[nodiscard]] QString nameError() const;
    [[nodiscard]] QString stationsText() const;
    [[nodiscard]] int notifyType() const { return m_notifyType; }
    void setNotifyType(int type);
    [[nodiscard]] const QList<Stations> &selectedStations() const { return m_stations; }
    [[nodiscard]] const NotifyConfigItem &item() const { return m_item; }
    /// The body that saving sends: {id (null for a new setting), phone, name, notifyType, stationIds}.
    [[nodiscard]] QVariantMap saveBody() const;

    /// The stations box: the station picker with the current selection; its "确定" replaces
    /// the selection, leaving it any other way keeps it.
    Q_INVOKABLE void selectStations();
    /// "保存": an empty name or a wrong number is refused with a toast; otherwise asks
    /// "确认保存?" and sends the setting; "保存完成" closes the page.
    Q_INVOKABLE void saveItem();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void phoneChanged();
    void nameChanged();
    void selectedStationsChanged();
    void notifyTypeChanged();

protected:
    void onInit() override;

private:
    NotifyConfigItem m_item;
    QString m_phone;
    QString m_name;
    QString m_initialPhone;
    QString m_initialName;
    QString m_phoneError;
    QList<Stations> m_stations;
    int m_notifyType = 0;
};

} // namespace app
