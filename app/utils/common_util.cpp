#include "common_util.h"

#include "photo_saver/client/photo_saver.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QTextBoundaryFinder>

Q_LOGGING_CATEGORY(CommonUtilLog, "app.common_util")

namespace app {

void CommonUtil::showToast(const QString &message, ToastGravity gravity)
{
    OverlayState::instance().showToast(message, gravity);
}

void CommonUtil::showLoading()
{
    OverlayState::instance().showLoading();
}

void CommonUtil::dismissLoading()
{
    OverlayState::instance().dismissLoading();
}

bool CommonUtil::isLoadingShowing()
{
    return OverlayState::instance().loadingVisible();
}

QString CommonUtil::generateMd5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void CommonUtil::saveNetworkImage(const QString &url)
{
    // The toast layer lives as long as the process, like this continuation's only effect.
    plugins::PhotoSaver::saveNetworkImage(url, &OverlayState::instance(), [](bool saved) {
        if (saved)
            showToast(QStringLiteral("保存成功"));
        else
            qCWarning(CommonUtilLog) << "the image was not saved";
    });
}

int CommonUtil::characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString CommonUtil::limitCharacters(const QString &text, int max)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < max) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++count;
    }
    return end >= text.size() ? text : text.left(end);
}

QString CommonUtil::bounded(const QString &text, int max)
{
    // Only a text longer in UTF-16 units can be longer in characters.
    if (text.size() <= max)
        return text;
    // The characters are counted on a head of the text that holds `max` characters of up to
    // eight units each, so a huge text is not scanned whole; a boundary before the end of the
    // head is a boundary of the whole text. A head with fewer characters counts the whole text.
    const qsizetype head = qMin<qsizetype>(text.size(), qsizetype(max) * 8 + 1);
    QString cut = limitCharacters(text.left(head), max);
    if (cut.size() == head && head < text.size())
        cut = limitCharacters(text, max);
    return cut.size() == text.size() ? text : cut + QChar(0x2026);
}

QString CommonUtil::oneLine(const QString &text)
{
    return bounded(text, kOneLineCharacters);
}

QString CommonUtil::oneLine(const std::optional<QString> &text)
{
    return text ? oneLine(*text) : QString();
}

QString CommonUtil::paragraph(const QString &text)
{
    return bounded(text, kParagraphCharacters);
}

} // namespace app
