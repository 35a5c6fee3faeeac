/*
 * Passes itself as the plugin registry, then hands the launch to the base class and returns that
 * result unchanged.
 */
#include "app_delegate.h"

#include "generated_plugin_registrant.h"

bool AppDelegate::didFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions)
{
    GeneratedPluginRegistrant::registerWithRegistry(this);
    return baseDidFinishLaunching(application, launchOptions);
}

int AppDelegate::supportedInterfaceOrientationsForWindow(QGuiApplication *, QWindow *)
{
    // The window is ignored, so each one gets 2 + 8 + 16 = 26.
    return kOrientationMask;
}

bool AppDelegate::baseDidFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions)
{
    return toolkit::ApplicationDelegate::didFinishLaunching(application, launchOptions);
}

TOOLKIT_REGISTER_DELEGATE(AppDelegate)
