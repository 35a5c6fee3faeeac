#pragma once

#include "pagekit/controller.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The account-review page's logic: asks the server whether the review is over and, once it
/// is and names the user's type, records it and restarts routing at the splash page.
class InreviewPageController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kReviewStatusPath = QStringLiteral("/login/get_review_status");

    using Controller::Controller;

    /// Posts the review check under the loading overlay and acts on a "status" 0 reply.
    Q_INVOKABLE void refreshStatus();
    /// Opens the settings page over this page.
    Q_INVOKABLE void openSettings();

private:
    void handleReviewStatus(const QJsonObject &reply);
};

} // namespace app
