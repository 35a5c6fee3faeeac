/*
 * Keeps one identity for the whole process in a function-local static, so reads made before
 * setHostIdentity() see the struct's defaults.
 */
#include "host_identity.h"

namespace toolkit {

namespace {
HostIdentity &identityStorage()
{
    static HostIdentity identity;
    return identity;
}
} // namespace

void setHostIdentity(HostIdentity identity)
{
    identityStorage() = std::move(identity);
}

const HostIdentity &hostIdentity()
{
    return identityStorage();
}

QByteArray hostSetting(const char *name)
{
    // With the default prefix, "WINDOW_SIZE" reads TOOLKIT_WINDOW_SIZE.
    return qgetenv((identityStorage().settingsPrefix + name).constData());
}

} // namespace toolkit
