#pragma once

#include "pagekit/controller.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the account deletion "注销账号": the account's number, and the request that
/// deletes the account and leaves for the login page.
class AccountDeletionController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The logged-in user's "mobile" ("" when it has none).
    Q_PROPERTY(QString mobile READ mobile CONSTANT)
public:
    static inline const QString kDeletePath = QStringLiteral("/user/delete");

    explicit AccountDeletionController(QObject *parent = nullptr);

    [[nodiscard]] QString mobile() const { return m_mobile; }

    /// "申请注销": asks, posts "/user/delete" and, only on "status" 0, forgets the login, closes
    /// the live-counter connection (the account no longer exists), shows "操作成功" and replaces
    /// every page with the login page.
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void back();

private:
    QString m_mobile;
};

} // namespace app
