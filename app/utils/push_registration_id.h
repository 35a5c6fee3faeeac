#pragma once

#include <QString>

namespace app {

/// The push service's registration id of this phone, sent as the request header "rid". Empty
/// until the push service has answered; the header is left out while it is empty.
QString pushRegistrationId();
void setPushRegistrationId(const QString &id);

} // namespace app
