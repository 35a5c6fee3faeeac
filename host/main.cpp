// Process entry of Bootvane: starts the application with AppDelegate as its delegate and
// returns what the event loop returns.
#include "app_delegate.h"

#include "toolkit/application_delegate.h"

int main(int argc, char *argv[])
{
    const QByteArray delegateClassName(AppDelegate::staticMetaObject.className());
    return toolkit::ApplicationMain(argc, argv, nullptr, delegateClassName.constData());
}
