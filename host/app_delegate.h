#pragma once

#include "toolkit/application_delegate.h"

/// The application delegate of Bootvane: registers the native plugins before the toolkit
/// handles the launch, and allows every orientation but portrait upside-down.
class AppDelegate : public toolkit::ApplicationDelegate
{
    Q_OBJECT
public:
    /// The orientation mask of every window: portrait (2), landscape right (8), landscape left (16).
    static constexpr int kOrientationMask = toolkit::PortraitUp | toolkit::LandscapeRight | toolkit::LandscapeLeft;

    using toolkit::ApplicationDelegate::ApplicationDelegate;

    bool didFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions) override;
    int supportedInterfaceOrientationsForWindow(QGuiApplication *application, QWindow *window) override;

protected:
    /// The base launch; a seam so a test can see the order of calls and the result passed through.
    virtual bool baseDidFinishLaunching(QGuiApplication *application, const QVariantMap &launchOptions);
};
