#pragma once

// Whether a row shows a figure (a rate, a count) whole: a figure cut to "…" is lost, however
// much room the rest of its text had. Header-only, for the page tests that read QML.
#include "support/visual_tree.h"

#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

/// What figureShown found under one row.
struct FigureShown
{
    /// Some shown Text under the row draws the figure whole: its text holds it, no "…" cut it,
    /// and its lines lie within the row's width.
    bool whole = false;
    /// Each shown Text looked at, with how it was drawn ("自营… [cut]"), for the failure's message;
    /// a long text by its start and its length.
    QStringList looked;
};

namespace figure_shown_detail {

/// How much of a text a failure's message quotes: a huge text (a reply of megabytes) would make
/// the message as long, unreadable and slow to print.
inline constexpr qsizetype kQuoted = 160;

/// `text` as a message quotes it: whole when short, else its start, "…" and its length.
inline QString quoted(const QString &text)
{
    if (text.size() <= kQuoted)
        return text;
    return text.left(kQuoted) + QStringLiteral("… (%1 characters)").arg(text.size());
}

inline void collect(QQuickItem *item, const QString &figure, const QRectF &row, FigureShown &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText")) {
            const QString text = child->property("text").toString();
            const bool cut = child->property("truncated").toBool();
            const QRectF drawn = child->mapRectToScene(child->boundingRect());
            const bool inside = drawn.left() >= row.left() - 1 && drawn.right() <= row.right() + 1;
            out.looked.append(quoted(text) + (cut ? QStringLiteral(" [cut]") : QString())
                              + (inside ? QString() : QStringLiteral(" [outside the row]")));
            if (text.contains(figure) && !cut && inside)
                out.whole = true;
        }
        collect(child, figure, row, out);
    }
}

} // namespace figure_shown_detail

/// Looks for `figure` drawn whole by a shown Text under `row` (never `row` itself). A null row,
/// or one without shown texts, shows nothing whole.
inline FigureShown figureShown(QQuickItem *row, const QString &figure)
{
    FigureShown out;
    if (!row || figure.isEmpty())
        return out;
    figure_shown_detail::collect(row, figure, row->mapRectToScene(QRectF(0, 0, row->width(), row->height())), out);
    return out;
}

/// The items named `name` under `row`, left to right.
inline QList<QQuickItem *> itemsLeftToRight(QQuickItem *row, const QString &name)
{
    QList<QQuickItem *> items = findAllItems(row, name);
    std::sort(items.begin(), items.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
    return items;
}

/// Expects as many cells as figures, each cell showing the figure at its place whole; a failure
/// names the figure and what its cell showed.
inline void expectEachFigureWhole(const QList<QQuickItem *> &cells, const QStringList &figures)
{
    ASSERT_EQ(cells.size(), figures.size());
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const FigureShown shown = figureShown(cells.at(i), figures.at(i));
        EXPECT_TRUE(shown.whole) << figure_shown_detail::quoted(figures.at(i)).toStdString() << ": "
                                 << shown.looked.join(" | ").toStdString();
    }
}
