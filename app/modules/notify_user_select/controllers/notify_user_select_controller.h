#pragma once

#include "data/models/notify_user.h"
#include "pagekit/controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the receiver picker: the people the station's arrival notifications reach, and
/// the selection, a copy of the receivers passed in, told apart by id. "确定" returns the
/// selection in order (receivers no longer offered included); the back arrow nothing.
class NotifyUserSelectController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// One map per receiver on offer: {text ("name  phone - type"), name, detail (the rest of the text),
    /// selected}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    static inline const QString kPath = QStringLiteral("/veh_manager/get_sms_in_station");

    using Controller::Controller;

    [[nodiscard]] qint64 stationId() const { return m_stationId; }
    [[nodiscard]] const QList<NotifyUser> &offered() const { return m_offered; }
    [[nodiscard]] const QList<NotifyUser> &selection() const { return m_selection; }
    [[nodiscard]] QVariantList rows() const;

    /// GET the receivers of the station (with the overlay); status 0 replaces them.
    void fetchNotifyUsers();
    /// Ticks or unticks the receiver on offer at `index`.
    Q_INVOKABLE void toggle(int index);
    /// The notification list; the receivers load again once it is closed.
    Q_INVOKABLE void editNotifyUser();
    /// "确定": closes the page with the selection.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void back();

    /// `selection` after a tap on `user`: the first entry with its id removed, else it appended.
    [[nodiscard]] static QList<NotifyUser> toggled(QList<NotifyUser> selection, const NotifyUser &user);

Q_SIGNALS:
    void changed();

protected:
    void onInit() override;

private:
    qint64 m_stationId = -1;
    QList<NotifyUser> m_offered;
    QList<NotifyUser> m_selection;
};

} // namespace app
