#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace app {

/// The app's one theme: colours, the font family and the scaled sizes of the app bar and tab
/// bar. Computed once on first use: its scaled sizes use the screen width of that moment.
class AppTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor primaryColor READ primaryColor CONSTANT)
    Q_PROPERTY(QColor indicatorColor READ primaryColor CONSTANT)
    Q_PROPERTY(QColor bottomAppBarColor READ primaryColor CONSTANT)
    /// Body-large text colour of the primary text theme.
    Q_PROPERTY(QColor bodyTextColor READ bodyTextColor CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    /// Line height of every text style.
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(qreal appBarElevation READ appBarElevation CONSTANT)
    Q_PROPERTY(qreal appBarTitleSize READ appBarTitleSize CONSTANT)
    Q_PROPERTY(int appBarTitleWeight READ appBarTitleWeight CONSTANT)
    Q_PROPERTY(QColor tabSelectedColor READ primaryColor CONSTANT)
    Q_PROPERTY(qreal tabSelectedSize READ tabSelectedSize CONSTANT)
    Q_PROPERTY(QColor tabUnselectedColor READ tabUnselectedColor CONSTANT)
    Q_PROPERTY(int tabLabelWeight READ tabLabelWeight CONSTANT)
public:
    static constexpr QRgb kPrimary = 0xFF0855F2;
    static constexpr QRgb kBodyText = 0xFF333333;
    static constexpr QRgb kTabUnselected = 0xDD000000;
    static inline const QString kFontFamily = QStringLiteral("HmRegular");

    /// The theme, computed on first use.
    static AppTheme &themeData();

    [[nodiscard]] QColor primaryColor() const { return QColor::fromRgba(kPrimary); }
    [[nodiscard]] QColor bodyTextColor() const { return QColor::fromRgba(kBodyText); }
    [[nodiscard]] QColor tabUnselectedColor() const { return QColor::fromRgba(kTabUnselected); }
    [[nodiscard]] QString fontFamily() const { return kFontFamily; }
    [[nodiscard]] qreal lineHeight() const { return 1.0; }
    [[nodiscard]] qreal appBarElevation() const { return 1.0; }
    [[nodiscard]] qreal appBarTitleSize() const { return m_appBarTitleSize; }
    [[nodiscard]] int appBarTitleWeight() const { return 500; }
    [[nodiscard]] qreal tabSelectedSize() const { return m_tabSelectedSize; }
    [[nodiscard]] int tabLabelWeight() const { return 600; }

    /// Maps the family "HmRegular" onto the installed CJK font.
    static void installFontSubstitution();

private:
    AppTheme();
    qreal m_appBarTitleSize;
    qreal m_tabSelectedSize;
};

/// Publishes the theme to QML as the singleton `AppTheme`.
struct AppThemeForeign
{
    Q_GADGET
    QML_FOREIGN(app::AppTheme)
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
public:
    static AppTheme *create(QQmlEngine *, QJSEngine *);
};

} // namespace app
