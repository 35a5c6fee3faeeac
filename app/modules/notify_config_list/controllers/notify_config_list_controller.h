#pragma once

#include "data/models/notification_models.h"
#include "pagekit/controller.h"
#include "widgets/list_loads.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the arrival-notification list "车辆通知": the shop's settings as cards, adding
/// and editing them in the editor (the list reloads whenever the editor closes), deleting after
/// a confirmation, and the way to the notification history.
class NotifyConfigListController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// One map per setting: {phone, name, stationsText, typeName}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY settingsChanged)
    /// Every load of the list, followed by its pull-to-refresh list.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kSettingsPath = QStringLiteral("/veh_manager_sms/get_settings");
    static inline const QString kDeletePath = QStringLiteral("/veh_manager_sms/del");

    explicit NotifyConfigListController(QObject *parent = nullptr)
        : Controller(parent)
    {
    }

    [[nodiscard]] const QList<NotifyConfigItem> &settings() const { return m_settings; }
    [[nodiscard]] QVariantList cards() const;
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    /// The name of a way: "短信通知" (0, also when absent), "电话通知" (1), "" for other values.
    [[nodiscard]] static QString typeName(const std::optional<qint64> &notifyType);
    /// The names of the setting's stations joined with "、".
    [[nodiscard]] static QString stationsText(const NotifyConfigItem &item);

    /// Loads the settings; a failure keeps the list (and fails the load).
    Q_INVOKABLE void getData();
    /// "添加": the editor without arguments, then a reload.
    Q_INVOKABLE void addConfig();
    /// The edit icon of card `index`: the editor with {"item"}, then a reload.
    Q_INVOKABLE void editConfig(int index);
    /// The delete icon of card `index`: asks "确认删除?", deletes, "删除成功", reloads.
    Q_INVOKABLE void deleteConfig(int index);
    /// The "通知记录" bar.
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void settingsChanged();

protected:
    void onReady() override { getData(); }

private:
    void openEditor(const QVariantMap &arguments);

    QList<NotifyConfigItem> m_settings;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
