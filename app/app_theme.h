/*
 * Supplies QML with the app's palette and a few text and bar measures through one shared object.
 * The colours are not stored: an inline getter builds each one from a literal when it is read, and
 * the object itself holds just two sizes, which its constructor takes from the screen adapter. C++
 * code reaches the object through themeData(), and QML reaches the same one through the factory of
 * the registration struct at the end. A new colour needs both a property line and a getter. The
 * font family is a made-up name for the system until installFontSubstitution() has mapped it.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

// Forward declarations are enough, since the factory at the end only names pointers to these; the
// .cpp includes the full QQmlEngine to set the ownership.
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
    /// The primary colour as "#rrggbb", for a <font color> in rich text. QML joins this string
    /// rather than the colour: the compiled QML of Qt 6.4 turns a colour into text through a
    /// temporary script object that the garbage collector may free while it is in use.
    Q_PROPERTY(QString primaryColorName READ primaryColorName CONSTANT)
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

    // The colours of the views, read in QML as AppTheme.<name>: named by role where one role is
    // clear, otherwise by tone. The app's primary colour and the body text colour above are
    // primaryColor and textPrimary.
    // Text
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)             // titles and body text
    Q_PROPERTY(QColor textNote READ textNote CONSTANT)                   // notes under the remote-control pads
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)         // labels, unselected tabs
    Q_PROPERTY(QColor textCaption READ textCaption CONSTANT)             // captions above lists and date fields
    Q_PROPERTY(QColor textMeta READ textMeta CONSTANT)                   // times in the attendance record
    Q_PROPERTY(QColor textCounter READ textCounter CONSTANT)             // character counters
    Q_PROPERTY(QColor textTertiary READ textTertiary CONSTANT)           // hints and secondary details
    Q_PROPERTY(QColor textDisabled READ textDisabled CONSTANT)           // disabled buttons and icons
    Q_PROPERTY(QColor textPlaceholder READ textPlaceholder CONSTANT)     // placeholders of search fields
    Q_PROPERTY(QColor textHint READ textHint CONSTANT)                   // hints of input fields and their borders
    Q_PROPERTY(QColor textOnPrimaryPale READ textOnPrimaryPale CONSTANT) // pale text on primary buttons
    Q_PROPERTY(QColor greyInactive READ greyInactive CONSTANT)           // switched off, resting, nothing chosen yet

    // Lines and borders
    Q_PROPERTY(QColor divider READ divider CONSTANT)
    Q_PROPERTY(QColor dividerLight READ dividerLight CONSTANT)
    Q_PROPERTY(QColor dividerInset READ dividerInset CONSTANT)     // indented row separators
    Q_PROPERTY(QColor dividerSheet READ dividerSheet CONSTANT)     // between the rows of a sheet
    Q_PROPERTY(QColor dividerControl READ dividerControl CONSTANT) // in the remote-control panel
    Q_PROPERTY(QColor dividerBle READ dividerBle CONSTANT)         // in the Bluetooth control header
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor borderSheet READ borderSheet CONSTANT)
    Q_PROPERTY(QColor borderInput READ borderInput CONSTANT)
    Q_PROPERTY(QColor borderCool READ borderCool CONSTANT)
    Q_PROPERTY(QColor greyLight READ greyLight CONSTANT) // separators, handles, inactive confirm buttons
    Q_PROPERTY(QColor greyMedium READ greyMedium CONSTANT)
    Q_PROPERTY(QColor buttonDisabled READ buttonDisabled CONSTANT)

    // Backgrounds
    Q_PROPERTY(QColor pageBackground READ pageBackground CONSTANT)
    Q_PROPERTY(QColor pageBackgroundGrey READ pageBackgroundGrey CONSTANT) // settings and account pages
    Q_PROPERTY(QColor pageBackgroundList READ pageBackgroundList CONSTANT) // order and people lists
    Q_PROPERTY(QColor pageBackgroundPlaceholder READ pageBackgroundPlaceholder CONSTANT)
    Q_PROPERTY(QColor pageBackgroundVehicle READ pageBackgroundVehicle CONSTANT) // vehicle pages and empty lists
    Q_PROPERTY(QColor splashBackground READ splashBackground CONSTANT)
    Q_PROPERTY(QColor fieldBackground READ fieldBackground CONSTANT)
    Q_PROPERTY(QColor inputFill READ inputFill CONSTANT)
    Q_PROPERTY(QColor insetBackground READ insetBackground CONSTANT)
    Q_PROPERTY(QColor sheetBackground READ sheetBackground CONSTANT)
    Q_PROPERTY(QColor noticeBackground READ noticeBackground CONSTANT)
    Q_PROPERTY(QColor noticeText READ noticeText CONSTANT)
    Q_PROPERTY(QColor controlSheetBackground READ controlSheetBackground CONSTANT)
    Q_PROPERTY(QColor controlTileDisabled READ controlTileDisabled CONSTANT)
    Q_PROPERTY(QColor bleHeaderBackground READ bleHeaderBackground CONSTANT)
    Q_PROPERTY(QColor taskCardFinished READ taskCardFinished CONSTANT)

    // Blues
    Q_PROPERTY(QColor primary12 READ primary12 CONSTANT) // the primary colour at 12 %
    Q_PROPERTY(QColor primaryPale READ primaryPale CONSTANT)
    Q_PROPERTY(QColor primaryTagBackground READ primaryTagBackground CONSTANT)
    Q_PROPERTY(QColor chipSelectedBackground READ chipSelectedBackground CONSTANT)
    Q_PROPERTY(QColor communityTagBackground READ communityTagBackground CONSTANT)
    Q_PROPERTY(QColor rowSelectedBackground READ rowSelectedBackground CONSTANT)
    Q_PROPERTY(QColor countBlue READ countBlue CONSTANT)
    Q_PROPERTY(QColor counterBlue READ counterBlue CONSTANT)
    Q_PROPERTY(QString counterBlueName READ counterBlueName CONSTANT) // for rich text, as primaryColorName
    Q_PROPERTY(QColor navy READ navy CONSTANT)                        // remote-control buttons and texts
    Q_PROPERTY(QColor chartNavy READ chartNavy CONSTANT)
    Q_PROPERTY(QColor chartTabIdle READ chartTabIdle CONSTANT)
    Q_PROPERTY(QColor chartLabel READ chartLabel CONSTANT)
    Q_PROPERTY(QColor loginGradientTop READ loginGradientTop CONSTANT)
    Q_PROPERTY(QColor videoGradientTop READ videoGradientTop CONSTANT)
    Q_PROPERTY(QColor videoGradientBottom READ videoGradientBottom CONSTANT)
    Q_PROPERTY(QColor vehicleGroupEvenTop READ vehicleGroupEvenTop CONSTANT)
    Q_PROPERTY(QColor vehicleGroupEvenBottom READ vehicleGroupEvenBottom CONSTANT)
    Q_PROPERTY(QColor vehicleGroupOddTop READ vehicleGroupOddTop CONSTANT)
    Q_PROPERTY(QColor vehicleGroupOddBottom READ vehicleGroupOddBottom CONSTANT)
    Q_PROPERTY(QColor vehicleSheetGradient READ vehicleSheetGradient CONSTANT)

    // Oranges, reds and greens
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor warningBackground READ warningBackground CONSTANT)
    Q_PROPERTY(QColor counterOrange READ counterOrange CONSTANT)
    Q_PROPERTY(QString counterOrangeName READ counterOrangeName CONSTANT) // for rich text, as primaryColorName
    Q_PROPERTY(QColor legendStation READ legendStation CONSTANT)
    Q_PROPERTY(QColor alert READ alert CONSTANT)
    Q_PROPERTY(QString alertName READ alertName CONSTANT) // for rich text, as primaryColorName
    Q_PROPERTY(QColor alertBackground READ alertBackground CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor dangerText READ dangerText CONSTANT)
    Q_PROPERTY(QColor fieldError READ fieldError CONSTANT)
    Q_PROPERTY(QColor countRed READ countRed CONSTANT)
    Q_PROPERTY(QString countRedName READ countRedName CONSTANT) // for rich text, as primaryColorName
    Q_PROPERTY(QColor urgent READ urgent CONSTANT)              // a low on-time rate, queuing
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor greenTranslucent READ greenTranslucent CONSTANT)
    Q_PROPERTY(QColor greenCabinet READ greenCabinet CONSTANT)
    Q_PROPERTY(QColor greenReturn READ greenReturn CONSTANT)
    Q_PROPERTY(QColor tripLineActive READ tripLineActive CONSTANT)

    // Vehicle cards and buttons
    Q_PROPERTY(QColor dotFinished READ dotFinished CONSTANT)
    Q_PROPERTY(QColor actionLabelGrey READ actionLabelGrey CONSTANT)
    Q_PROPERTY(QColor iconButtonDisabled READ iconButtonDisabled CONSTANT)
    Q_PROPERTY(QColor iconDisabled READ iconDisabled CONSTANT)
    Q_PROPERTY(QColor greyTranslucent READ greyTranslucent CONSTANT)
    Q_PROPERTY(QColor coverGrey READ coverGrey CONSTANT)

    // Work states of the station lists (text and border, background)
    Q_PROPERTY(QColor workRestingBackground READ workRestingBackground CONSTANT)
    Q_PROPERTY(QColor workWorking READ workWorking CONSTANT)
    Q_PROPERTY(QColor workWorkingBackground READ workWorkingBackground CONSTANT)
    Q_PROPERTY(QColor workQueuingBackground READ workQueuingBackground CONSTANT)
    Q_PROPERTY(QColor workWaiting READ workWaiting CONSTANT)
    Q_PROPERTY(QColor workWaitingBackground READ workWaitingBackground CONSTANT)
    Q_PROPERTY(QColor workDeliveringBackground READ workDeliveringBackground CONSTANT)
    Q_PROPERTY(QColor workReturning READ workReturning CONSTANT)
    Q_PROPERTY(QColor workReturningBackground READ workReturningBackground CONSTANT)
    Q_PROPERTY(QColor workDispatching READ workDispatching CONSTANT)
    Q_PROPERTY(QColor workOther READ workOther CONSTANT)

    // Shades over content
    Q_PROPERTY(QColor black5 READ black5 CONSTANT)
    Q_PROPERTY(QColor black8 READ black8 CONSTANT)
    Q_PROPERTY(QColor black12 READ black12 CONSTANT)
    Q_PROPERTY(QColor black20 READ black20 CONSTANT)
    Q_PROPERTY(QColor black40 READ black40 CONSTANT)
    Q_PROPERTY(QColor black50 READ black50 CONSTANT)
    Q_PROPERTY(QColor white0 READ white0 CONSTANT) // white, fully transparent (a gradient's start)
    Q_PROPERTY(QColor white20 READ white20 CONSTANT)
    Q_PROPERTY(QColor white60 READ white60 CONSTANT)
    Q_PROPERTY(QColor white95 READ white95 CONSTANT)
public:
    // Written as 0xAARRGGBB: alpha FF, red 08, green 55, blue F2. QML sees it as primaryColor,
    // indicatorColor, bottomAppBarColor and tabSelectedColor, and as text in primaryColorName, so
    // a change here moves all of these. primary12() repeats the digits in a literal of its own and
    // has to be changed alongside.
    static constexpr QRgb kPrimary = 0xFF0855F2;
    // Feeds both bodyTextColor() and textPrimary(), which keeps the two QML names on the same
    // colour.
    static constexpr QRgb kBodyText = 0xFF333333;
    // Black with alpha DD, which is 221 of 255 or about 87 %, so a little of whatever lies behind
    // the label shows through.
    static constexpr QRgb kTabUnselected = 0xDD000000;
    // Used twice: as the family QML asks for and as the name installFontSubstitution() registers
    // substitutes for. Sharing one constant keeps the two in step; with different names the
    // substitution would not apply to the app's text. Being inline, it needs no definition in the
    // .cpp.
    static inline const QString kFontFamily = QStringLiteral("HmRegular");

    /// The theme, computed on first use.
    static AppTheme &themeData();

    // fromRgba() keeps the alpha byte, whereas the QColor(QRgb) constructor ignores it and gives
    // an opaque colour. The colour getters below rely on this too, so a new literal must spell out
    // its alpha: 0x0855F2 without the leading FF would have alpha 0 and be invisible.
    [[nodiscard]] QColor primaryColor() const { return QColor::fromRgba(kPrimary); }
    // QColor::name() gives lower-case "#rrggbb", here "#0855f2", and leaves the alpha out. That
    // fits opaque colours; a translucent one would lose its transparency on the way to text.
    [[nodiscard]] QString primaryColorName() const { return primaryColor().name(); }
    [[nodiscard]] QColor bodyTextColor() const { return QColor::fromRgba(kBodyText); }
    [[nodiscard]] QColor tabUnselectedColor() const { return QColor::fromRgba(kTabUnselected); }
    [[nodiscard]] QString fontFamily() const { return kFontFamily; }
    [[nodiscard]] qreal lineHeight() const { return 1.0; }
    // A fixed number that does not go through the screen adapter as the title and tab sizes do, so
    // it is the same at every screen width.
    [[nodiscard]] qreal appBarElevation() const { return 1.0; }
    // Returns the stored sp(18) instead of asking the adapter again. The property is CONSTANT, so
    // QML bindings are never told of a change and the value has to stay the same for the object's
    // life.
    [[nodiscard]] qreal appBarTitleSize() const { return m_appBarTitleSize; }
    // On the weight scale of Qt 6, 400 is normal, 500 medium and 700 bold, so the title is
    // slightly heavier than plain text.
    [[nodiscard]] int appBarTitleWeight() const { return 500; }
    [[nodiscard]] qreal tabSelectedSize() const { return m_tabSelectedSize; }
    // Demi-bold in Qt 6. The theme has this single weight for tab labels; what it varies between
    // selected and unselected is the colour, with a size given for the selected one.
    [[nodiscard]] int tabLabelWeight() const { return 600; }

    // The text greys from here to textHint() run from dark to light, 33 up to BB per channel.
    // Keeping that order makes it easy to see where a new tone falls.
    [[nodiscard]] QColor textPrimary() const { return QColor::fromRgba(kBodyText); }
    [[nodiscard]] QColor textNote() const { return QColor::fromRgba(0xFF555555); }
    [[nodiscard]] QColor textSecondary() const { return QColor::fromRgba(0xFF666666); }
    [[nodiscard]] QColor textCaption() const { return QColor::fromRgba(0xFF707070); }
    // Blue is 80 against 7D for red and green, which gives this grey a faint cool tint.
    [[nodiscard]] QColor textMeta() const { return QColor::fromRgba(0xFF7D7D80); }
    [[nodiscard]] QColor textCounter() const { return QColor::fromRgba(0xFF8A8A8A); }
    [[nodiscard]] QColor textTertiary() const { return QColor::fromRgba(0xFF999999); }
    // Only 5 steps of 255 lighter than textTertiary() (9E against 99). The two look almost alike,
    // so pick between them by role and not by eye.
    [[nodiscard]] QColor textDisabled() const { return QColor::fromRgba(0xFF9E9E9E); }
    [[nodiscard]] QColor textPlaceholder() const { return QColor::fromRgba(0xFFAAAAAA); }
    [[nodiscard]] QColor textHint() const { return QColor::fromRgba(0xFFBBBBBB); }
    // Almost white with a touch of blue, meant to lie on the primary colour. On a light page such
    // as pageBackground() (F5F6F8) it would hardly be visible.
    [[nodiscard]] QColor textOnPrimaryPale() const { return QColor::fromRgba(0xFFF5F8FF); }
    [[nodiscard]] QColor greyInactive() const { return QColor::fromRgba(0xFF98989A); }
    // This and the next three separators lie within 4 steps of each other, from EE here to F2 in
    // dividerLight(). On white, the higher the value, the fainter the line.
    [[nodiscard]] QColor divider() const { return QColor::fromRgba(0xFFEEEEEE); }
    [[nodiscard]] QColor dividerLight() const { return QColor::fromRgba(0xFFF2F2F2); }
    [[nodiscard]] QColor dividerInset() const { return QColor::fromRgba(0xFFF0F0F0); }
    [[nodiscard]] QColor dividerSheet() const { return QColor::fromRgba(0xFFEFEFEF); }
    [[nodiscard]] QColor dividerControl() const { return QColor::fromRgba(0xFFD8D8D8); }
    // Darker and greyer than bleHeaderBackground() (B8C6E6 against E6EEFE), which is what makes
    // the line show on that header.
    [[nodiscard]] QColor dividerBle() const { return QColor::fromRgba(0xFFB8C6E6); }
    [[nodiscard]] QColor border() const { return QColor::fromRgba(0xFFE5E5E5); }
    [[nodiscard]] QColor borderSheet() const { return QColor::fromRgba(0xFFE6E8EB); }
    // The same RGB comes back in greyTranslucent() with alpha AA and in coverGrey() with alpha DD.
    // The three literals are independent, so a change of tone has to be made in each.
    [[nodiscard]] QColor borderInput() const { return QColor::fromRgba(0xFFCACCCF); }
    // One step of red away from borderInput(), C9 against CA: a colour of its own, not a reference
    // to the other.
    [[nodiscard]] QColor borderCool() const { return QColor::fromRgba(0xFFC9CCCF); }
    [[nodiscard]] QColor greyLight() const { return QColor::fromRgba(0xFFDDDDDD); }
    [[nodiscard]] QColor greyMedium() const { return QColor::fromRgba(0xFFCCCCCC); }
    [[nodiscard]] QColor buttonDisabled() const { return QColor::fromRgba(0xFFC8C9CC); }
    // This tone and the next three differ by a few steps at most, for example F5F6F8 here and
    // F5F6FA in pageBackgroundPlaceholder(). pageBackgroundVehicle() stands apart as the darkest
    // of the five, at EDEFF3.
    [[nodiscard]] QColor pageBackground() const { return QColor::fromRgba(0xFFF5F6F8); }
    [[nodiscard]] QColor pageBackgroundGrey() const { return QColor::fromRgba(0xFFF5F5F5); }
    [[nodiscard]] QColor pageBackgroundList() const { return QColor::fromRgba(0xFFF4F6FA); }
    [[nodiscard]] QColor pageBackgroundPlaceholder() const { return QColor::fromRgba(0xFFF5F6FA); }
    [[nodiscard]] QColor pageBackgroundVehicle() const { return QColor::fromRgba(0xFFEDEFF3); }
    [[nodiscard]] QColor splashBackground() const { return QColor::fromRgba(0xFFEAEFF9); }
    [[nodiscard]] QColor fieldBackground() const { return QColor::fromRgba(0xFFF2F3F5); }
    [[nodiscard]] QColor inputFill() const { return QColor::fromRgba(0xFFFAFBFB); }
    [[nodiscard]] QColor insetBackground() const { return QColor::fromRgba(0xFFF7F8FA); }
    // One step below pure white in each channel, so it is not equal to "white" when colours are
    // compared.
    [[nodiscard]] QColor sheetBackground() const { return QColor::fromRgba(0xFFFEFEFE); }
    [[nodiscard]] QColor noticeBackground() const { return QColor::fromRgba(0xFFFFF7E8); }
    // The orange that goes with noticeBackground() (FFF7E8); the contrast between the two depends
    // on both values.
    [[nodiscard]] QColor noticeText() const { return QColor::fromRgba(0xFFFF9F2E); }
    [[nodiscard]] QColor controlSheetBackground() const { return QColor::fromRgba(0xFFACB7E2); }
    [[nodiscard]] QColor controlTileDisabled() const { return QColor::fromRgba(0xFFE9ECF1); }
    [[nodiscard]] QColor bleHeaderBackground() const { return QColor::fromRgba(0xFFE6EEFE); }
    [[nodiscard]] QColor taskCardFinished() const { return QColor::fromRgba(0xFFE3E5EA); }
    // The digits of kPrimary with alpha 1F, which is 31 of 255 or about 12 %. Over white this
    // comes out near E1EAFD: red, for instance, is 255 - 247 * 31 / 255 = 225, or E1. Over another
    // background the result differs, unlike with the opaque pale blues that follow.
    [[nodiscard]] QColor primary12() const { return QColor::fromRgba(0x1F0855F2); }
    // The lightest of five opaque pale blues. Going by their red channel, the order to the
    // strongest is primaryPale (F0), rowSelectedBackground (EB), primaryTagBackground (E8),
    // communityTagBackground (E2) and chipSelectedBackground (E0).
    [[nodiscard]] QColor primaryPale() const { return QColor::fromRgba(0xFFF0F4FF); }
    [[nodiscard]] QColor primaryTagBackground() const { return QColor::fromRgba(0xFFE8F0FF); }
    [[nodiscard]] QColor chipSelectedBackground() const { return QColor::fromRgba(0xFFE0ECFF); }
    [[nodiscard]] QColor communityTagBackground() const { return QColor::fromRgba(0xFFE2ECFE); }
    [[nodiscard]] QColor rowSelectedBackground() const { return QColor::fromRgba(0xFFEBF1FE); }
    // Easily confused with counterBlue() because of the name: this one is the deeper 2554E9, the
    // other the brighter 028DF6. Of the two, only counterBlue() has a text form for rich text.
    [[nodiscard]] QColor countBlue() const { return QColor::fromRgba(0xFF2554E9); }
    [[nodiscard]] QColor counterBlue() const { return QColor::fromRgba(0xFF028DF6); }
    // Derived from the colour getter and not written out again, so rich text and plain items
    // cannot drift apart. The result is "#028df6".
    [[nodiscard]] QString counterBlueName() const { return counterBlue().name(); }
    [[nodiscard]] QColor navy() const { return QColor::fromRgba(0xFF103684); }
    [[nodiscard]] QColor chartNavy() const { return QColor::fromRgba(0xFF0D2366); }
    [[nodiscard]] QColor chartTabIdle() const { return QColor::fromRgba(0xFF30488A); }
    [[nodiscard]] QColor chartLabel() const { return QColor::fromRgba(0xFF7B9CF9); }
    [[nodiscard]] QColor loginGradientTop() const { return QColor::fromRgba(0xFF3D7BFF); }
    // The video gradient darkens downwards, from 1B2A4A here to 0A1226 at the bottom.
    [[nodiscard]] QColor videoGradientTop() const { return QColor::fromRgba(0xFF1B2A4A); }
    [[nodiscard]] QColor videoGradientBottom() const { return QColor::fromRgba(0xFF0A1226); }
    // Even and odd groups each have their own pair. In both, the top is the stronger blue and the
    // bottom is close to white: D9E8FF to F2F7FF for even, E3F4FF to F4FBFF for odd. Swapping the
    // two ends would turn the fade upside down.
    [[nodiscard]] QColor vehicleGroupEvenTop() const { return QColor::fromRgba(0xFFD9E8FF); }
    [[nodiscard]] QColor vehicleGroupEvenBottom() const { return QColor::fromRgba(0xFFF2F7FF); }
    [[nodiscard]] QColor vehicleGroupOddTop() const { return QColor::fromRgba(0xFFE3F4FF); }
    [[nodiscard]] QColor vehicleGroupOddBottom() const { return QColor::fromRgba(0xFFF4FBFF); }
    [[nodiscard]] QColor vehicleSheetGradient() const { return QColor::fromRgba(0xFFC1DEF8); }
    [[nodiscard]] QColor warning() const { return QColor::fromRgba(0xFFFF8A00); }
    [[nodiscard]] QColor warningBackground() const { return QColor::fromRgba(0xFFFFF3E6); }
    // Redder than warning(), because its green channel is lower: 6D against 8A, with red at FF and
    // blue at 00 in both.
    [[nodiscard]] QColor counterOrange() const { return QColor::fromRgba(0xFFFF6D00); }
    [[nodiscard]] QString counterOrangeName() const { return counterOrange().name(); }
    [[nodiscard]] QColor legendStation() const { return QColor::fromRgba(0xFFEE792F); }
    [[nodiscard]] QColor alert() const { return QColor::fromRgba(0xFFF24023); }
    // Gives "#f24023". The colour has to stay opaque, since the text form carries no alpha.
    [[nodiscard]] QString alertName() const { return alert().name(); }
    [[nodiscard]] QColor alertBackground() const { return QColor::fromRgba(0xFFFFEAE7); }
    // The reds alert, danger, dangerText, fieldError and countRed are close neighbours with
    // separate literals. Changing one leaves the others as they are, so a new shade of red for the
    // whole app means editing each.
    [[nodiscard]] QColor danger() const { return QColor::fromRgba(0xFFF44336); }
    [[nodiscard]] QColor dangerText() const { return QColor::fromRgba(0xFFF53F3F); }
    [[nodiscard]] QColor fieldError() const { return QColor::fromRgba(0xFFF24E4E); }
    [[nodiscard]] QColor countRed() const { return QColor::fromRgba(0xFFF5222D); }
    [[nodiscard]] QString countRedName() const { return countRed().name(); }
    [[nodiscard]] QColor urgent() const { return QColor::fromRgba(0xFFFF2400); }
    [[nodiscard]] QColor green() const { return QColor::fromRgba(0xFF0DC56E); }
    // The RGB of green() with alpha AA, which is 170 of 255 or two thirds. A new green has to be
    // entered in both literals.
    [[nodiscard]] QColor greenTranslucent() const { return QColor::fromRgba(0xAA0DC56E); }
    [[nodiscard]] QColor greenCabinet() const { return QColor::fromRgba(0xFF17A34A); }
    [[nodiscard]] QColor greenReturn() const { return QColor::fromRgba(0xFF01B556); }
    [[nodiscard]] QColor tripLineActive() const { return QColor::fromRgba(0xFFA9F1DB); }
    [[nodiscard]] QColor dotFinished() const { return QColor::fromRgba(0xFFB0B4BC); }
    [[nodiscard]] QColor actionLabelGrey() const { return QColor::fromRgba(0xFFA6ADBD); }
    [[nodiscard]] QColor iconButtonDisabled() const { return QColor::fromRgba(0xFFEAECEE); }
    [[nodiscard]] QColor iconDisabled() const { return QColor::fromRgba(0xFFC9C9D0); }
    // The grey counterpart of greenTranslucent(), with the same alpha AA.
    [[nodiscard]] QColor greyTranslucent() const { return QColor::fromRgba(0xAACACCCF); }
    // Alpha DD covers about 87 %, so roughly 13 % of the content beneath still shows.
    [[nodiscard]] QColor coverGrey() const { return QColor::fromRgba(0xDDCACCCF); }
    // Not every work state has both a text colour and a background in this group. Resting and
    // queuing have only a background here; their text tones are greyInactive() and urgent(), whose
    // property notes name these states.
    [[nodiscard]] QColor workRestingBackground() const { return QColor::fromRgba(0xFFECEEF0); }
    [[nodiscard]] QColor workWorking() const { return QColor::fromRgba(0xFF00B260); }
    [[nodiscard]] QColor workWorkingBackground() const { return QColor::fromRgba(0xFFE9F9E7); }
    [[nodiscard]] QColor workQueuingBackground() const { return QColor::fromRgba(0xFFFFEDE7); }
    [[nodiscard]] QColor workWaiting() const { return QColor::fromRgba(0xFFDE4825); }
    [[nodiscard]] QColor workWaitingBackground() const { return QColor::fromRgba(0xFFFEE8E4); }
    [[nodiscard]] QColor workDeliveringBackground() const { return QColor::fromRgba(0xFFE4F2FA); }
    [[nodiscard]] QColor workReturning() const { return QColor::fromRgba(0xFFFB7600); }
    [[nodiscard]] QColor workReturningBackground() const { return QColor::fromRgba(0xFFFBF0E7); }
    // Has no background of its own in this group, and neither has workOther().
    [[nodiscard]] QColor workDispatching() const { return QColor::fromRgba(0xFF00A2FF); }
    [[nodiscard]] QColor workOther() const { return QColor::fromRgba(0xFF767777); }
    // The number in the shade names is the opacity in percent, and the alpha byte is that share of
    // 255, rounded. Here 5 % is 12.75, so 13 or 0D; 8 % is 20.4, so 20 or 14; 12 % is 30.6, so 31
    // or 1F. A new 25 % shade would be 63.75, so 64 or 40 in hex.
    [[nodiscard]] QColor black5() const { return QColor::fromRgba(0x0D000000); }
    [[nodiscard]] QColor black8() const { return QColor::fromRgba(0x14000000); }
    [[nodiscard]] QColor black12() const { return QColor::fromRgba(0x1F000000); }
    // Over pure white this looks like CCCCCC (255 * 0.8 = 204), the same as greyMedium(), but over
    // other content it darkens instead of covering.
    [[nodiscard]] QColor black20() const { return QColor::fromRgba(0x33000000); }
    [[nodiscard]] QColor black40() const { return QColor::fromRgba(0x66000000); }
    [[nodiscard]] QColor black50() const { return QColor::fromRgba(0x80000000); }
    // The RGB bytes stay white even though nothing is visible, so a gradient from here to opaque
    // white changes in opacity alone. The named colour "transparent" has black in those bytes.
    [[nodiscard]] QColor white0() const { return QColor::fromRgba(0x00FFFFFF); }
    [[nodiscard]] QColor white20() const { return QColor::fromRgba(0x33FFFFFF); }
    [[nodiscard]] QColor white60() const { return QColor::fromRgba(0x99FFFFFF); }
    [[nodiscard]] QColor white95() const { return QColor::fromRgba(0xF2FFFFFF); }

    /// Maps the family "HmRegular" onto the installed CJK font.
    static void installFontSubstitution();

private:
    // Private, so that themeData() stays the one place that makes a theme. A QObject belongs to
    // the thread that creates it, so the first call should come from the thread that runs the QML
    // engine.
    AppTheme();
    // The result of sp(18), in the adapter's scaled units. Set once in the constructor and not
    // written again.
    qreal m_appBarTitleSize;
    // The result of sp(16), handled in the same way. The initialiser list follows the order of
    // these two declarations.
    qreal m_tabSelectedSize;
};

/// Publishes the theme to QML as the singleton `AppTheme`.
struct AppThemeForeign
{
    // Lets moc read the registration macros below. They sit in a separate struct because
    // QML_FOREIGN registers another type, which leaves AppTheme itself free of QML registration.
    Q_GADGET
    QML_FOREIGN(app::AppTheme)
    QML_NAMED_ELEMENT(AppTheme)
    QML_SINGLETON
public:
    // Qt requires exactly this name and signature for a singleton factory. Both engine arguments
    // go unused, because every engine receives the same theme.
    static AppTheme *create(QQmlEngine *, QJSEngine *);
};

} // namespace app
