/*
 * Turns an order into the texts, tags and navigation point of its card body, and serves them to
 * QML. setTask() converts the value, has build() make a whole new BodyCard and then signals once;
 * the getters and the two actions read that stored card and compute nothing from the order
 * themselves. Text is cut by user-perceived characters through graphemes(), and rounding is done
 * on decimal digits instead of on the binary value.
 */
#include "common_item_body.h"

#include "utils/common_util.h"
#include "widgets/url_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBoundaryFinder>

#include <cmath>

namespace app {

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

CardTag tag(const QString &text, QRgb textColor, QRgb borderColor, QRgb background)
{
    CardTag t;
    t.text = text;
    t.textColor = QColor::fromRgba(textColor);
    t.borderColor = QColor::fromRgba(borderColor);
    t.backgroundColor = QColor::fromRgba(background);
    return t;
}

// These code points lie above 0xFFFF, so one of them takes exactly two QChars; the size test also
// keeps both index reads in range.
bool isRegionalIndicator(const QString &part)
{
    return part.size() == 2 && QChar::surrogateToUcs4(part[0], part[1]) >= 0x1F1E6
           && QChar::surrogateToUcs4(part[0], part[1]) <= 0x1F1FF;
}

/// The user-perceived characters of `text`, in order. The platform's boundaries already keep
/// combining marks and emoji sequences whole; a flag (two regional indicators) is paired here.
QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    bool openFlag = false;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start) {
            const QString part = text.mid(start, end - start);
            const bool indicator = isRegionalIndicator(part);
            // An indicator joins the part before it only if that part is a still unpaired
            // indicator: four in a row give two flags, and a fifth stands alone. A pair the finder
            // has already kept whole is four QChars long and is appended as it is.
            if (indicator && openFlag)
                parts.last() += part;
            else
                parts.append(part);
            openFlag = indicator && !openFlag;
        }
        start = end;
    }
    return parts;
}

/// Adds one unit to the last digit of the decimal digit string `digits`, carrying.
QString incremented(QString digits)
{
    // Carries from the right: 1299 becomes 1300. When every digit is 9 the loop runs out and a
    // leading 1 is added, so 999 becomes 1000.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

} // namespace

QString CommonItemBody::fixAutoLines(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Only what a wrapped text can show is split: a huge text would cost its whole length.
    return graphemes(CommonUtil::paragraph(text)).join(kZeroWidthSpace);
}

QString CommonItemBody::oneDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    // Rounds the shortest decimal form, so 999.95 (stored as 999.94999...) rounds up as written.
    const QString text = UrlUtil::decimalText(std::fabs(value));
    // For 12.35 the whole part is 12 and the fraction 35. The digits to keep are 123, the
    // following 5 raises them to 124, and the point goes back before the last digit: 12.4.
    const qsizetype point = text.indexOf(u'.');
    QString whole = text.left(point);
    const QString fraction = text.mid(point + 1);
    QString digits = whole + fraction.left(1);
    // The second decimal alone decides a half-up rounding, so later digits are not looked at:
    // 0.0499 gives 0.0.
    if (fraction.size() > 1 && fraction[1] >= u'5')
        digits = incremented(digits);
    const QString rounded = digits.left(digits.size() - 1) + u'.' + digits.right(1);
    // The sign was removed by fabs and comes back only if something is left after rounding: -0.05
    // reads -0.1, but -0.04 reads 0.0.
    const bool negative = std::signbit(value) && rounded != QStringLiteral("0.0");
    return negative ? u'-' + rounded : rounded;
}

QString CommonItemBody::getDistance(const TaskModel &task)
{
    const double distance = task.distance.value_or(0.0);
    // The unit is chosen from the unrounded distance, and only then is the number rounded: 1250
    // becomes 1.25 and reads 1.3km.
    if (distance < 1000)
        return oneDecimal(distance) + u'm';
    return oneDecimal(distance / 1000) + QStringLiteral("km");
}

QString CommonItemBody::weightText(double kilograms)
{
    return UrlUtil::decimalText(kilograms);
}

QString CommonItemBody::vehicleShortName(const QString &name)
{
    const QStringList parts = graphemes(name);
    // Counting graphemes instead of QChars keeps an emoji or a flag whole at the cut.
    return parts.size() <= 3 ? name : parts.mid(parts.size() - 3).join(QString());
}

QList<CardTag> CommonItemBody::tags(const TaskModel &task)
{
    QList<CardTag> tags;
    // Both values must be present because both are dereferenced; a stored 0 still counts as
    // present and yields a tag.
    if (task.cargoNum && task.cargoWeight) {
        CardTag cargo = tag(QStringLiteral("包裹 ") + QString::number(*task.cargoNum) + QStringLiteral("件 ")
                                + weightText(*task.cargoWeight) + QStringLiteral("kg"),
                            kCargoText, kCargoBorder, kCargoBackground);
        cargo.spaceAfter = kTagSpacing;
        tags.append(cargo);
    }
    if (task.taskType != 3 && task.cargoSpace) {
        CardTag space = tag(QStringLiteral("货位") + *task.cargoSpace, kSpaceText, kSpaceBorder, kSpaceBackground);
        space.spaceAfter = kTagSpacing;
        tags.append(space);
    }
    // deliveryType can equal only one of the three numbers tested, so this block adds one tag or
    // none. The rider's name, or its fallback, appears for types 2 and 0 only.
    if (task.orderFinishTime) {
        const QString rider = task.riderName.value_or(QStringLiteral("未知"));
        if (task.deliveryType == 2)
            tags.append(tag(QStringLiteral("外溢 ") + rider, kOverflowText, kOverflowText, kOverflowBackground));
        if (task.deliveryType == 0)
            tags.append(tag(QStringLiteral("骑手 ") + rider, kRiderText, kRiderText, kRiderBackground));
        if (task.deliveryType == 3)
            tags.append(tag(QStringLiteral("自提"), kRiderText, kRiderText, kRiderBackground));
    }
    // The box index alone is enough for this tag: without a vehicle name it is still added, with
    // its divider set and no text. The index is shown plus one, so 0 reads 1箱.
    if (task.cabinetIndex) {
        CardTag vehicle = tag(QString(), kVehicleText, kVehicleBorder, kVehicleBackground);
        vehicle.divider = true;
        if (task.vehicleName) {
            vehicle.text = vehicleShortName(*task.vehicleName) + QStringLiteral("车 ");
            vehicle.trailingText = u' ' + QString::number(*task.cabinetIndex + 1) + QStringLiteral("箱");
        }
        tags.append(vehicle);
    }
    return tags;
}

BodyCard CommonItemBody::build(const TaskModel &task)
{
    BodyCard card;
    card.rawAddress = task.deliveryAddress.value_or(QString());
    card.address = fixAutoLines(card.rawAddress);
    card.distanceText = getDistance(task);
    // Each coordinate is checked by itself, since a location may carry only one of them.
    if (task.deliveryLocation && task.deliveryLocation->lat && task.deliveryLocation->lng)
        card.navigationTarget = NavigationTarget{*task.deliveryLocation->lat, *task.deliveryLocation->lng};
    card.tags = tags(task);
    card.tagRowGap = task.community.value_or(QString()).isEmpty() ? 0 : kTagRowGapWithCommunity;
    return card;
}

// Building from an empty order gives the getters a complete card before QML sets a task.
CommonItemBodyState::CommonItemBodyState(QObject *parent)
    : QObject(parent)
    , m_card(CommonItemBody::build({}))
{
}

void CommonItemBodyState::setTask(const QVariant &task)
{
    m_task = task;
    // The card must be replaced before the signal, because bindings read the getters again as soon
    // as it is emitted.
    m_card = CommonItemBody::build(taskFromValue(task));
    Q_EMIT taskChanged();
}

void CommonItemBodyState::copyAddress() const
{
    // Copies the raw address, since the displayed one would carry its zero-width spaces into the
    // clipboard.
    QGuiApplication::clipboard()->setText(m_card.rawAddress);
    CommonUtil::showToast(QStringLiteral("拷贝成功"), CommonUtil::ToastGravity::Bottom);
}

void CommonItemBodyState::openNavigation() const
{
    if (m_card.navigationTarget)
        UrlUtil::openNav(m_card.navigationTarget->latitude, m_card.navigationTarget->longitude);
}

} // namespace app
