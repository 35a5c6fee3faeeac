/*
 * Computes the box-opening code locally: onInit() derives the day's prefix once, and caption and
 * code text are worked out from the box field whenever they are read. Both rely on boxIndexOf() to
 * decide whether the field holds a usable number.
 */
#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"

#include "env/app_settings.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/common_util.h"
#include "utils/date_util.h"

#include <QDateTime>
#include <QRegularExpression>

namespace app {

namespace {
// Taken from the 32 hex digits of an MD5; with the 12 characters of kCodeHead the prefix is 20
// long.
constexpr int kDayCodeLength = 8;
} // namespace

QString OfflineQrcodeController::codePrefixFor(const QDate &date, const QString &constant)
{
    const QString day = DateUtil::formatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("yyyyMMdd"));
    return kCodeHead + CommonUtil::generateMd5(day + constant).left(kDayCodeLength);
}

std::optional<int> OfflineQrcodeController::boxIndexOf(const QString &text)
{
    static const QRegularExpression kWholeNumber(QStringLiteral("^[0-9]+$"));
    if (!kWholeNumber.match(text).hasMatch())
        return std::nullopt;
    return text.toInt() - 1;
}

QString OfflineQrcodeController::filterInput(const QString &text)
{
    // Filtering comes before cutting: "a1b2" gives "12", whereas cutting first would leave only
    // "1".
    QString kept;
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept.append(c);
    }
    return kept.left(kMaxLength);
}

void OfflineQrcodeController::setBoxNo(const QString &text)
{
    pagekit::assign(this, m_boxNo, text, &OfflineQrcodeController::boxNoChanged);
}

QString OfflineQrcodeController::caption() const
{
    // The caption shows the text as typed, so "01" keeps its zero here while the code uses index
    // 0.
    return boxIndexOf(m_boxNo) ? m_boxNo + kCaptionTail : kEmptyCaption;
}

QString OfflineQrcodeController::qrText() const
{
    const std::optional<int> index = boxIndexOf(m_boxNo);
    // Box 12 appends "11" to the prefix; without a prefix there is no code at all.
    return index && !m_codePrefix.isEmpty() ? m_codePrefix + QString::number(*index) : QString();
}

void OfflineQrcodeController::onInit()
{
    // The day's code is fixed for the life of the page, also across midnight.
    m_codePrefix = codePrefixFor(QDate::currentDate(), AppSettings::defaultCargoBoxPassword());
    m_boxNo.clear();
    // Set after the prefix, because qrText is announced only through boxNoChanged.
    setBoxNo(QStringLiteral("1"));
}

void OfflineQrcodeController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
