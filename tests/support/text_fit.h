#pragma once

// Whether every text a page shows fits the place its row leaves it: a text that runs out of the
// window, is cut by a clip that does not scroll (half a character sideways, half a line at the
// foot, no "…"), runs past the background it is drawn on (its card, tag or button), lies over
// another text, an icon or a divider line, or runs under a fill painted after it in its own
// content (the tag or button after a name) is a fault a person sees, however short the text is in
// characters. The check reads where each Text item draws its lines (its bounding rectangle, which
// follows the laid-out lines and the alignment, not the item's own size), within the clips of its
// ancestors; it covers the items under the root it is given, as support/visual_tree.h does. A
// root that is missing, has no window or is not shown is a fault of its own: a step whose page
// was not found must not pass by checking nothing.
//
// What a fill that does not scroll with a text hides (a row scrolled under a bar) is not seen, so
// it does not count; a fill that scrolls with the text (its own row's tag) hides nothing. An
// overlap that is meant (a badge on its icon) is named in TextFitRules by the objectNames of the
// two items; a text that fades out or is cut by design is named by its objectName.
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
    /// Whether a text that gives way at its end (elided with "…", or faded out by its meant cut)
    /// is a fault: with the server's texts at their ordinary lengths a row shows them whole.
    bool elideIsFault = false;
    /// objectNames of the texts (or of an item over them) that may still give way then.
    QStringList meantElides;
};

namespace text_fit_detail {

/// What a drawn thing is to the texts around it.
enum class Kind {
    Text,
    Picture,
    /// A divider: a filled rectangle at most two points thin.
    Line,
    /// An opaque filled rectangle.
    Fill,
};

/// One drawn thing the check compares, in scene coordinates, with its place in the order of
/// painting and the nearest Flickable it moves with (null: it does not scroll).
struct Drawn
{
    QQuickItem *item = nullptr;
    QRectF rect;
    Kind kind = Kind::Text;
    int order = 0;
    const QQuickItem *scroller = nullptr;
};

/// A clip an item is drawn inside: its rectangle in the scene, the clipping item, and whether what
/// it holds scrolls sideways inside it (a tab strip: a text cut at its edge is scrolled away, not
/// cut) or up and down (a list: a row at its foot is scrolled partly out of view, not cut).
struct Clip
{
    QRectF rect;
    QQuickItem *by = nullptr;
    bool scrollsSideways = false;
    bool scrollsVertically = false;
};

/// A filled or framed rectangle above a text: the background the text is drawn on when the text's
/// box is centred in it (a label placed beside a coloured dot is not on the dot).
struct Background
{
    QRectF rect;
    QQuickItem *by = nullptr;
};

/// Where the things under the walk's current item lie: the clips, the backgrounds, the nearest
/// Flickable, and whether an ancestor scrolls up and down.
struct Place
{
    QList<Clip> clips;
    QList<Background> backgrounds;
    const QQuickItem *scroller = nullptr;
    bool scrollsVertically = false;
};

inline QRectF sceneRect(QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

inline QRectF sceneRect(QQuickItem *item)
{
    return sceneRect(item, QRectF(0, 0, item->width(), item->height()));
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

inline bool namedUpAny(const QQuickItem *item, const QStringList &names)
{
    return std::any_of(names.cbegin(), names.cend(), [&](const QString &name) { return namedUp(item, name); });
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

/// Whether a Flickable moves its content up and down (its content is taller than it).
inline bool scrollsVertically(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable") && item->property("contentHeight").toReal() > item->height() + 0.5;
}

/// Whether a Rectangle is seen at all: a fill or a frame of some colour.
inline bool hasFace(QQuickItem *rectangle)
{
    if (rectangle->property("color").value<QColor>().alpha() > 0)
        return true;
    // The frame exists only once the view has set one (reading the property would make one).
    const QList<QObject *> children = rectangle->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    return std::any_of(children.cbegin(), children.cend(), [](const QObject *child) {
        return child->inherits("QQuickPen") && child->property("width").toReal() > 0
               && child->property("color").value<QColor>().alpha() > 0;
    });
}

/// Which sides of `inner` pass `outer` by more than `slack`, for messages ("below", "right of").
inline QString sidesPast(const QRectF &inner, const QRectF &outer, qreal slack)
{
    QStringList sides;
    if (inner.left() < outer.left() - slack)
        sides.append(QStringLiteral("left"));
    if (inner.right() > outer.right() + slack)
        sides.append(QStringLiteral("right"));
    if (inner.top() < outer.top() - slack)
        sides.append(QStringLiteral("top"));
    if (inner.bottom() > outer.bottom() + slack)
        sides.append(QStringLiteral("bottom"));
    return sides.join(QLatin1Char('/'));
}

inline QString span(const QRectF &rect)
{
    return QStringLiteral("%1,%2 to %3,%4")
        .arg(std::lround(rect.left()))
        .arg(std::lround(rect.top()))
        .arg(std::lround(rect.right()))
        .arg(std::lround(rect.bottom()));
}

struct Walk
{
    const TextFitRules &rules;
    QRectF window;
    QList<Drawn> drawn;
    /// The opaque fills: what lies under one painted later that does not scroll with it is not seen.
    QList<Drawn> opaque;
    QStringList faults;
    int painted = 0;

    void visit(QQuickItem *item, Place place, qreal opacity)
    {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        if (opacity < 0.01)
            return;
        ++painted;
        if (item->inherits("QQuickText"))
            text(item, place);
        else if (item->inherits("QQuickImage"))
            image(item, place);
        else if (item->inherits("QQuickRectangle"))
            rectangle(item, place, opacity);
        if (item->clip())
            place.clips.append({sceneRect(item), item, scrollsSideways(item), scrollsVertically(item)});
        if (item->inherits("QQuickFlickable")) {
            place.scroller = item;
            // What this Flickable moves, moves against every clip around it too: a row at the foot of
            // a list is scrolled partly out of the pager's clip, not cut by it.
            const bool sideways = scrollsSideways(item);
            const bool vertically = scrollsVertically(item);
            for (Clip &clip : place.clips) {
                clip.scrollsSideways = clip.scrollsSideways || sideways;
                clip.scrollsVertically = clip.scrollsVertically || vertically;
            }
            place.scrollsVertically = place.scrollsVertically || vertically;
        }
        // Siblings paint in the order of their z, then of the tree.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : children)
            visit(child, place, opacity);
    }

    /// `rect` within every clip and the window; empty when none of it is drawn.
    QRectF shown(QRectF rect, const QList<Clip> &clips) const
    {
        for (const Clip &clip : clips)
            rect &= clip.rect;
        return rect.intersects(window) ? rect & window : QRectF();
    }

    void text(QQuickItem *item, Place place)
    {
        if (item->property("text").toString().trimmed().isEmpty())
            return;
        // A Text draws its lines in its bounding rectangle, which is wider than the item when a
        // line is neither elided nor wrapped, and taller when its lines do not fit its height; its
        // own clip cuts them to the item.
        const QRectF lines = sceneRect(item, item->boundingRect());
        QList<Clip> &clips = place.clips;
        if (item->clip())
            clips.append({sceneRect(item), item, false, false});
        QRectF withinClips = lines;
        for (const Clip &clip : clips)
            withinClips &= clip.rect;
        const QRectF rect = shown(lines, clips);
        if (rect.isEmpty())
            return;
        const qreal slack = rules.tolerance;
        const bool sideways = withinClips.left() < window.left() - slack
                              || withinClips.right() > window.right() + slack;
        const bool upDown = !place.scrollsVertically
                            && (withinClips.top() < window.top() - slack
                                || withinClips.bottom() > window.bottom() + slack);
        if (sideways || upDown) {
            faults.append(QStringLiteral("%1 runs out of the window (%2 of 0,0 to %3,%4)")
                              .arg(describe(item), span(withinClips))
                              .arg(std::lround(window.right()))
                              .arg(std::lround(window.bottom())));
        }
        const bool cutMeant = namedUpAny(item, rules.meantCuts);
        const bool elideMeant = namedUpAny(item, rules.meantElides);
        // From the nearest clip outwards, each against what the clips inside it left of the lines.
        QRectF left = lines;
        for (qsizetype i = clips.size() - 1; i >= 0; --i) {
            const Clip &clip = clips.at(i);
            const bool nearest = i == clips.size() - 1;
            const bool cutSideways = left.left() < clip.rect.left() - slack || left.right() > clip.rect.right() + slack;
            const bool cutVertically = left.top() < clip.rect.top() - slack
                                       || left.bottom() > clip.rect.bottom() + slack;
            const bool fades = cutSideways && cutMeant && nearest;
            if (fades && rules.elideIsFault && !elideMeant)
                faults.append(QStringLiteral("%1 fades out (\"%2\")").arg(describe(item), shortText(item)));
            const bool faultSideways = cutSideways && !clip.scrollsSideways && !fades;
            const bool faultUpDown = cutVertically && !clip.scrollsVertically;
            if (faultSideways || faultUpDown) {
                faults.append(QStringLiteral("%1 is cut %2 by %3 (lines %4, clip %5)")
                                  .arg(describe(item),
                                       faultSideways ? QStringLiteral("sideways") : QStringLiteral("vertically"),
                                       clip.by == item ? QStringLiteral("its own clip") : describe(clip.by), span(left),
                                       span(clip.rect)));
                break;
            }
            left &= clip.rect;
        }
        if (rules.elideIsFault && !elideMeant && item->property("truncated").toBool())
            faults.append(QStringLiteral("%1 is elided (\"%2\")").arg(describe(item), shortText(item)));
        background(item, rect, place.backgrounds);
        drawn.append({item, rect, Kind::Text, painted, place.scroller});
    }

    static QString shortText(QQuickItem *item)
    {
        const QString text = item->property("text").toString();
        return text.size() > 40 ? text.left(40) + QChar(0x2026) : text;
    }

    /// A text runs past the background it is drawn on: the nearest filled or framed Rectangle above
    /// it that the text's box, or the box of the background's child holding the text (the column of
    /// a card's lines), meets (a card's foot, a tag's or a button's ends). A label placed beside a
    /// coloured dot does not meet the dot.
    void background(QQuickItem *item, const QRectF &rect, const QList<Background> &backgrounds)
    {
        const qreal slack = rules.tolerance;
        for (qsizetype i = backgrounds.size() - 1; i >= 0; --i) {
            const Background &under = backgrounds.at(i);
            QQuickItem *holder = item;
            while (holder->parentItem() && holder->parentItem() != under.by)
                holder = holder->parentItem();
            const QRectF meets = sceneRect(holder) & under.rect;
            if (meets.width() <= slack || meets.height() <= slack)
                continue;
            const QString sides = sidesPast(rect, under.rect, slack);
            if (!sides.isEmpty()) {
                faults.append(QStringLiteral("%1 runs past its background %2 at the %3 (lines %4, background %5)")
                                  .arg(describe(item), describe(under.by), sides, span(rect), span(under.rect)));
            }
            return;
        }
    }

    void image(QQuickItem *item, const Place &place)
    {
        if (item->property("status").toInt() != 1 /* Image.Ready */)
            return;
        const QRectF rect = shown(sceneRect(item, imageRect(item)), place.clips);
        if (!rect.isEmpty())
            drawn.append({item, rect, Kind::Picture, painted, place.scroller});
    }

    void rectangle(QQuickItem *item, Place &place, qreal opacity)
    {
        if (!hasFace(item))
            return;
        const QRectF whole = sceneRect(item);
        const QRectF rect = shown(whole, place.clips);
        const bool thin = std::min(item->width(), item->height()) <= 2.0;
        if (thin) {
            // A divider line: no text may run over it.
            if (!rect.isEmpty() && item->property("color").value<QColor>().alpha() > 0)
                drawn.append({item, rect, Kind::Line, painted, place.scroller});
            return;
        }
        place.backgrounds.append({whole, item});
        if (opacity > 0.99 && item->property("color").value<QColor>().alpha() == 255 && !rect.isEmpty()) {
            const Drawn fill{item, rect, Kind::Fill, painted, place.scroller};
            opaque.append(fill);
            drawn.append(fill);
        }
    }

    /// Whether `place` of `thing` is covered by a fill painted after it that does not scroll with
    /// it (a bar over the foot of a list the row is scrolled under).
    bool hidden(const Drawn &thing, const QRectF &place) const
    {
        return std::any_of(opaque.cbegin(), opaque.cend(), [&](const Drawn &fill) {
            return fill.order > thing.order && fill.scroller != thing.scroller && !isAncestor(fill.item, thing.item)
                   && fill.rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place);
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

    /// Whether a divider line runs through `text`'s lines (not merely along their edge).
    bool crosses(const Drawn &text, const Drawn &line) const
    {
        const qreal slack = rules.tolerance;
        const QPointF middle = line.rect.center();
        if (line.rect.width() >= line.rect.height()) {
            const qreal along = std::min(text.rect.right(), line.rect.right())
                                - std::max(text.rect.left(), line.rect.left());
            return along > slack && middle.y() > text.rect.top() + slack && middle.y() < text.rect.bottom() - slack;
        }
        const qreal along = std::min(text.rect.bottom(), line.rect.bottom())
                            - std::max(text.rect.top(), line.rect.top());
        return along > slack && middle.x() > text.rect.left() + slack && middle.x() < text.rect.right() - slack;
    }

    void overlaps()
    {
        const qreal slack = rules.tolerance;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            const Drawn &text = drawn.at(i);
            if (text.kind != Kind::Text)
                continue;
            for (qsizetype j = 0; j < drawn.size(); ++j) {
                const Drawn &other = drawn.at(j);
                if (j == i || (other.kind == Kind::Text && j < i) || isAncestor(text.item, other.item))
                    continue;
                // A fill counts only painted over the text; one under it is its background.
                if (other.kind == Kind::Fill && (other.order < text.order || isAncestor(other.item, text.item)))
                    continue;
                // A picture the whole text lies on is its background (a button's face), not an icon.
                if (other.kind == Kind::Picture
                    && other.rect.adjusted(-slack, -slack, slack, slack).contains(text.rect))
                    continue;
                const QRectF both = text.rect & other.rect;
                if (other.kind == Kind::Line) {
                    if (!crosses(text, other) || meant(text.item, other.item) || hidden(text, both)
                        || hidden(other, both))
                        continue;
                    faults.append(
                        QStringLiteral("%1 lies over a divider line %2 (lines %3, line %4)")
                            .arg(describe(text.item), describe(other.item), span(text.rect), span(other.rect)));
                    continue;
                }
                if (both.width() <= slack || both.height() <= slack || meant(text.item, other.item)
                    || hidden(text, both) || hidden(other, both))
                    continue;
                faults.append(
                    QStringLiteral("%1 %2 %3 (%4 x %5)")
                        .arg(describe(text.item),
                             other.kind == Kind::Fill ? QStringLiteral("runs under") : QStringLiteral("lies over"),
                             describe(other.item))
                        .arg(std::lround(both.width()))
                        .arg(std::lround(both.height())));
            }
        }
    }
};

} // namespace text_fit_detail

/// Every text under `root` that does not fit its place, one line each naming it; none when every
/// text fits. Only what is drawn counts: visible, not transparent, within its clips and the window.
/// A missing root, one without a window, one not shown and one that shows no text are faults:
/// nothing was checked.
inline QStringList textFitFaults(QQuickItem *root, const TextFitRules &rules = {})
{
    if (!root)
        return {QStringLiteral("no page to check (the root item is missing)")};
    if (!root->window())
        return {QStringLiteral("no page to check (%1 is in no window)").arg(text_fit_detail::describe(root))};
    if (!root->isVisible() || root->opacity() < 0.01)
        return {QStringLiteral("no page to check (%1 is not shown)").arg(text_fit_detail::describe(root))};
    text_fit_detail::Walk walk{rules, QRectF(QPointF(0, 0), QSizeF(root->window()->size())), {}, {}};
    text_fit_detail::Place place;
    for (const QQuickItem *at = root; at; at = at->parentItem()) {
        if (at->inherits("QQuickFlickable")) {
            place.scroller = place.scroller ? place.scroller : at;
            place.scrollsVertically = place.scrollsVertically || text_fit_detail::scrollsVertically(at);
        }
    }
    for (QQuickItem *child : root->childItems())
        walk.visit(child, place, root->opacity());
    walk.overlaps();
    const bool anyText = std::any_of(walk.drawn.cbegin(), walk.drawn.cend(), [](const text_fit_detail::Drawn &thing) {
        return thing.kind == text_fit_detail::Kind::Text;
    });
    if (!anyText)
        walk.faults.append(
            QStringLiteral("nothing to check: no text is shown under %1").arg(text_fit_detail::describe(root)));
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
