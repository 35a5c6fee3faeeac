/*
 * Builds the one theme object on first request, hands that same object to C++ and QML, and points
 * the theme's font family name at the Noto fonts.
 */
#include "app_theme.h"

#include "pagekit/screen_adapter.h"

#include <QFont>
#include <QQmlEngine>

namespace app {

AppTheme::AppTheme()
    : m_appBarTitleSize(pagekit::ScreenAdapter::instance().sp(18))
    , m_tabSelectedSize(pagekit::ScreenAdapter::instance().sp(16))
{
}

AppTheme &AppTheme::themeData()
{
    static AppTheme *theme = new AppTheme; // lives until the process ends
    return *theme;
}

void AppTheme::installFontSubstitution()
{
    // Tried in this order when no font called kFontFamily is found.
    QFont::insertSubstitutions(
        kFontFamily, {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QStringLiteral("Noto Sans")});
}

AppTheme *AppThemeForeign::create(QQmlEngine *, QJSEngine *)
{
    AppTheme *theme = &AppTheme::themeData();
    // A QML engine owns what a singleton factory returns unless told otherwise, so without this a
    // closing engine would delete the shared theme.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

} // namespace app
