// Process entry of Bootvane: tells the engine who it runs for, starts the application with
// AppDelegate as its delegate and returns what the event loop returns.
#include "app_delegate.h"

#include "toolkit/application_delegate.h"
#include "toolkit/host_identity.h"

int main(int argc, char *argv[])
{
    toolkit::HostIdentity identity;
    identity.name = QStringLiteral("Bootvane");
    identity.displayName = QStringLiteral("torvi站长");
    identity.settingsPrefix = "BOOTVANE_";
    identity.entrySymbol = "bootvane_app_entry"; // exported by the App library
    toolkit::setHostIdentity(std::move(identity));
    const QByteArray delegateClassName(AppDelegate::staticMetaObject.className());
    return toolkit::ApplicationMain(argc, argv, nullptr, delegateClassName.constData());
}
