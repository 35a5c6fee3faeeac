#pragma once

#include "data/models/notification_models.h"
#include "pagekit/view.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace app {

class AppUpdateDialogView;

/// What the app-update dialog shows and what its two controls do.
class AppUpdateDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// "是否升级到" + the offered version + "版本？".
    Q_PROPERTY(QString title READ title CONSTANT)
    /// The offered description ("" when the server sent none).
    Q_PROPERTY(QString description READ description CONSTANT)
    /// False only when "forceUpdate" is 0: the dialog then has no way out.
    Q_PROPERTY(bool closable READ closable CONSTANT)
public:
    AppUpdateDialogState(AppInfoContent offer, AppUpdateDialogView *view);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString description() const { return m_offer.description.value_or(QString()); }
    [[nodiscard]] bool closable() const { return m_offer.forceUpdate != 0; }
    [[nodiscard]] const AppInfoContent &offer() const { return m_offer; }

    /// "更新": opens the offered store page (the dialog stays open); nothing without one.
    Q_INVOKABLE void updateTapped();
    /// The close control: takes the dialog away (ignored when it is not closable).
    Q_INVOKABLE void closeTapped();

private:
    AppInfoContent m_offer;
    QPointer<AppUpdateDialogView> m_view;
};

/// The app-update dialog on the navigator's dialog route: AppUpdateDialog.qml with its state.
class AppUpdateDialogView : public pagekit::View
{
    Q_OBJECT
public:
    explicit AppUpdateDialogView(AppInfoContent offer);

    [[nodiscard]] AppUpdateDialogState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    AppUpdateDialogState *m_state;
};

} // namespace app
