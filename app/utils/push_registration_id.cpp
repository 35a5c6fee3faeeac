/*
 * Holds one process-wide id, empty until set; each set replaces the previous one.
 */
#include "utils/push_registration_id.h"

namespace app {

namespace {
QString &registrationIdStorage()
{
    static QString id;
    return id;
}
} // namespace

QString pushRegistrationId()
{
    return registrationIdStorage();
}

void setPushRegistrationId(const QString &id)
{
    registrationIdStorage() = id;
}

} // namespace app
