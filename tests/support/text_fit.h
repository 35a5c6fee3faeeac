#pragma once

// Whether every text a page shows fits the place its row leaves it: a text that runs sideways out
// of the window, is cut sideways by a clip that does not scroll (half a character, no "…"), or
// lies over another text or an icon is a fault a person sees, however short the text is in
// characters. The check reads where each Text item draws its lines (its bounding rectangle, which
// follows the laid-out lines and the alignment, not the item's own width), within the clips of
// its ancestors; it covers the items under the root it is given, as support/visual_tree.h does.
//
// An overlap under an opaque fill painted over both (a row scrolled under a bar) is not seen, so it
// does not count. An overlap that is meant (a badge on its icon) is named in TextFitRules by the
// objectNames of the two items; a text that fades out or is cut by design is named by its
// objectName.
#include <QColor>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cmath>

/// What the check lets pass by design.
struct TextFitRules
{
    /// Pairs of objectNames ("badge", "bellIcon") that may overlap: the items so named, or any item
    /// under an item so named; an empty name stands for any item (a stamp over whatever it covers).
    QList<QPair<QString, QString>> meantOverlaps;
    /// objectNames of the texts (or of an item over them) that may be cut sideways by the clip
    /// nearest them (their own, or their fade's box): a line that fades out at its end. Every
    /// clip further out still counts.
    QStringList meantCuts;
    /// How far two rectangles may overlap, or a text pass an edge, before it counts (points).
    qreal tolerance = 2.0;
};

namespace text_fit_detail {

/// One drawn thing the check compares: a text's lines, an icon or an opaque fill, in scene
/// coordinates, with its place in the order of painting.
struct Drawn
{
    QQuickItem *item = nullptr;
    QRectF rect;
    bool isText = false;
    int order = 0;
};

/// A clip an item is drawn inside: its rectangle in the scene, the clipping item, and whether it
/// scrolls sideways (a tab strip: a text cut at its edge is scrolled away, not cut).
struct Clip
{
    QRectF rect;
    QQuickItem *by = nullptr;
    bool scrollsSideways = false;
};

inline QRectF sceneRect(QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

/// The names of `item` and the named items above it, nearest first, for messages and rules.
inline QStringList namesUp(const QQuickItem *item)
{
    QStringList names;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            names.append(at->objectName());
    }
    return names;
}

/// How a person would point at `item`: its objectName or its first characters, and the nearest
/// named item above it.
inline QString describe(const QQuickItem *item)
{
    QString own;
    if (!item->objectName().isEmpty())
        own = item->objectName();
    else if (item->inherits("QQuickText"))
        own = QStringLiteral("Text \"%1\"").arg(item->property("text").toString().left(16));
    else if (item->inherits("QQuickImage"))
        own = QStringLiteral("Image %1").arg(item->property("source").toUrl().fileName());
    else
        own = QString::fromLatin1(item->metaObject()->className());
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            return QStringLiteral("%1 in %2").arg(own, at->objectName());
    }
    return own;
}

inline bool namedUp(const QQuickItem *item, const QString &name)
{
    return name.isEmpty() || namesUp(item).contains(name);
}

inline bool isAncestor(const QQuickItem *above, const QQuickItem *item)
{
    for (const QQuickItem *at = item ? item->parentItem() : nullptr; at; at = at->parentItem()) {
        if (at == above)
            return true;
    }
    return false;
}

/// Where an Image paints its picture: its painted size, placed by its alignment.
inline QRectF imageRect(QQuickItem *image)
{
    const qreal width = image->width();
    const qreal height = image->height();
    const qreal painted = image->property("paintedWidth").toReal();
    const qreal paintedHeight = image->property("paintedHeight").toReal();
    if (painted <= 0 || paintedHeight <= 0 || painted > width + 0.5 || paintedHeight > height + 0.5)
        return QRectF(0, 0, width, height); // tiled, stretched or cropped: the item's whole rectangle
    const int horizontal = image->property("horizontalAlignment").toInt();
    const int vertical = image->property("verticalAlignment").toInt();
    const qreal x = (horizontal & Qt::AlignLeft)    ? 0
                    : (horizontal & Qt::AlignRight) ? width - painted
                                                    : (width - painted) / 2;
    const qreal y = (vertical & Qt::AlignTop)      ? 0
                    : (vertical & Qt::AlignBottom) ? height - paintedHeight
                                                   : (height - paintedHeight) / 2;
    return QRectF(x, y, painted, paintedHeight);
}

/// Whether a Flickable moves its content sideways by any amount (its content is wider than it), so
/// that a text at its edge is scrolled partly out of view. A pager, a list that moves one whole
/// page at a time, is not one: at rest its page fills it, and a text cut at its edge is cut.
inline bool scrollsSideways(QQuickItem *item)
{
    if (!item->inherits("QQuickFlickable"))
        return false;
    constexpr int kSnapOneItem = 2; // ListView.SnapOneItem
    if (item->property("snapMode").toInt() == kSnapOneItem)
        return false;
    return item->property("contentWidth").toReal() > item->width() + 0.5;
}

struct Walk
{
    const TextFitRules &rules;
    QRectF window;
    QList<Drawn> drawn;
    /// The opaque fills (a bar over the foot of a list): what lies under one is not seen.
    QList<Drawn> opaque;
    QStringList faults;
    int painted = 0;

    void visit(QQuickItem *item, QList<Clip> clips, qreal opacity)
    {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity < 0.01)
            return;
        ++painted;
        if (item->inherits("QQuickText"))
            text(item, clips);
        else if (item->inherits("QQuickImage"))
            image(item, clips);
        else if (item->inherits("QQuickRectangle") && opacity > 0.99)
            fill(item, clips);
        if (item->clip())
            clips.append({sceneRect(item, QRectF(0, 0, item->width(), item->height())), item, scrollsSideways(item)});
        // Siblings paint in the order of their z, then of the tree.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            visit(child, clips, opacity);
    }

    /// `rect` within every clip and the window; empty when none of it is drawn.
    QRectF shown(QRectF rect, const QList<Clip> &clips) const
    {
        for (const Clip &clip : clips)
            rect &= clip.rect;
        return rect.intersects(window) ? rect : QRectF();
    }

    void text(QQuickItem *item, QList<Clip> clips)
    {
        if (item->property("text").toString().trimmed().isEmpty())
            return;
        // A Text draws its lines in its bounding rectangle, which is wider than the item when a
        // line is neither elided nor wrapped; its own clip cuts them to the item.
        const QRectF lines = sceneRect(item, item->boundingRect());
        if (item->clip())
            clips.append({sceneRect(item, QRectF(0, 0, item->width(), item->height())), item, false});
        const QRectF rect = shown(lines, clips);
        if (rect.isEmpty())
            return;
        const qreal slack = rules.tolerance;
        if (rect.left() < window.left() - slack || rect.right() > window.right() + slack) {
            faults.append(QStringLiteral("%1 runs out of the window (%2 to %3 of 0 to %4)")
                              .arg(describe(item))
                              .arg(std::lround(rect.left()))
                              .arg(std::lround(rect.right()))
                              .arg(std::lround(window.right())));
        }
        const bool cutMeant = std::any_of(rules.meantCuts.cbegin(), rules.meantCuts.cend(),
                                          [&](const QString &name) { return namedUp(item, name); });
        // From the nearest clip outwards, each against what the clips inside it left of the lines.
        QRectF left = lines;
        for (qsizetype i = clips.size() - 1; i >= 0; --i) {
            const Clip &clip = clips.at(i);
            const bool exempt = clip.scrollsSideways || (cutMeant && i == clips.size() - 1);
            const bool cut = left.left() < clip.rect.left() - slack || left.right() > clip.rect.right() + slack;
            if (cut && !exempt) {
                faults.append(
                    QStringLiteral("%1 is cut sideways by %2 (lines %3 to %4, clip %5 to %6)")
                        .arg(describe(item), clip.by == item ? QStringLiteral("its own clip") : describe(clip.by))
                        .arg(std::lround(left.left()))
                        .arg(std::lround(left.right()))
                        .arg(std::lround(clip.rect.left()))
                        .arg(std::lround(clip.rect.right())));
                break;
            }
            left.setLeft(std::max(left.left(), clip.rect.left()));
            left.setRight(std::min(left.right(), clip.rect.right()));
        }
        drawn.append({item, rect, true, painted});
    }

    void image(QQuickItem *item, const QList<Clip> &clips)
    {
        if (item->property("status").toInt() != 1 /* Image.Ready */)
            return;
        const QRectF rect = shown(sceneRect(item, imageRect(item)), clips);
        if (!rect.isEmpty())
            drawn.append({item, rect, false, painted});
    }

    void fill(QQuickItem *item, const QList<Clip> &clips)
    {
        if (item->property("color").value<QColor>().alpha() < 255)
            return;
        const QRectF rect = shown(sceneRect(item, QRectF(0, 0, item->width(), item->height())), clips);
        if (!rect.isEmpty())
            opaque.append({item, rect, false, painted});
    }

    /// Whether `place` of `thing` is covered by a fill painted after it.
    bool hidden(const Drawn &thing, const QRectF &place) const
    {
        return std::any_of(opaque.cbegin(), opaque.cend(), [&](const Drawn &fill) {
            return fill.order > thing.order && fill.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place);
        });
    }

    bool meant(const QQuickItem *a, const QQuickItem *b) const
    {
        for (const auto &[first, second] : rules.meantOverlaps) {
            if ((namedUp(a, first) && namedUp(b, second)) || (namedUp(a, second) && namedUp(b, first)))
                return true;
        }
        return false;
    }

    void overlaps()
    {
        const qreal slack = rules.tolerance;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const Drawn &text = drawn.at(i);
            if (!text.isText)
                continue;
            for (qsizetype j = 0; j < drawn.size(); ++j) {
                const Drawn &other = drawn.at(j);
                if (j == i || (other.isText && j < i) || isAncestor(text.item, other.item))
                    continue;
                // A picture the whole text lies on is its background (a button's face), not an icon.
                if (!other.isText && other.rect.adjusted(-slack, -slack, slack, slack).contains(text.rect))
                    continue;
                const QRectF both = text.rect & other.rect;
                if (both.width() <= slack || both.height() <= slack || meant(text.item, other.item)
                    || hidden(text, both) || hidden(other, both))
                    continue;
                faults.append(QStringLiteral("%1 lies over %2 (%3 x %4)")
                                  .arg(describe(text.item), describe(other.item))
                                  .arg(std::lround(both.width()))
                                  .arg(std::lround(both.height())));
            }
        }
    }
};

} // namespace text_fit_detail

/// Every text under `root` that does not fit its place, one line each naming it; none when every
/// text fits. Only what is drawn counts: visible, not transparent, within its clips and the window.
inline QStringList textFitFaults(QQuickItem *root, const TextFitRules &rules = {})
{
    if (!root || !root->window())
        return {};
    text_fit_detail::Walk walk{rules, QRectF(QPointF(0, 0), QSizeF(root->window()->size())), {}, {}};
    for (QQuickItem *child : root->childItems())
        walk.visit(child, {}, root->opacity());
    walk.overlaps();
    return walk.faults;
}

/// The faults of the texts under the item `root()` returns, once they are gone: a page at rest
/// shows no fault, while a row that moves in or a list that fills may show one for a frame. Waits
/// up to `timeoutMs` and returns the faults it last saw (none when the texts came to fit).
template <typename Root>
QStringList textFitFaultsAtRest(Root root, const TextFitRules &rules = {}, int timeoutMs = 3000)
{
    QStringList faults;
    (void)QTest::qWaitFor(
        [&] {
            faults = textFitFaults(root(), rules);
            return faults.isEmpty();
        },
        timeoutMs);
    return faults;
}
