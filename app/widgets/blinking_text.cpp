/*
 * Splits a string into separately drawable characters and gives the fixed line box height they
 * share, both without any stored state.
 */
#include "blinking_text.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace app {

BlinkingTextLayout::BlinkingTextLayout(QObject *parent)
    : QObject(parent)
{
}

QStringList BlinkingTextLayout::characters(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            pieces.append(text.mid(start, end - start));
        start = end;
    }
    return pieces;
}

qreal BlinkingTextLayout::strutHeight(const QFont &font)
{
    QFont strut(font);
    // Replaces the size that came with `font`, so the result varies with its other attributes but
    // not with its size.
    strut.setPixelSize(int(kStrutSize));
    const QFontMetricsF metrics(strut);
    return metrics.ascent() + metrics.descent() + kStrutLeading * kStrutSize;
}

} // namespace app
