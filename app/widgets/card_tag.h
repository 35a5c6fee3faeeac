#pragma once

#include "data/models/order_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace app {

/// One tag of an order card, as the card's QML lays it out: a text in a box with its colours.
/// The vehicle tag also has a vertical divider and a text after it.
struct CardTag
{
    QString text;
    QColor textColor;
    QColor borderColor;
    QColor backgroundColor;
    /// The text is struck through.
    bool struckThrough = false;
    /// A divider in the text colour follows the text, then `trailingText`.
    bool divider = false;
    QString trailingText;
    /// Space after the tag, points.
    qreal spaceAfter = 0;

    /// The keys the QML reads: text, textColor, borderColor, backgroundColor, struckThrough,
    /// divider, trailingText, spaceAfter.
    [[nodiscard]] QVariantMap toVariantMap() const;
    friend bool operator==(const CardTag &, const CardTag &) = default;
};

[[nodiscard]] QVariantList toVariantList(const QList<CardTag> &tags);

/// The order a card shows, from what QML hands it: a TaskModel value, or a JSON object (a
/// JavaScript object, a QVariantMap or a QJsonObject) read by TaskModel::fromJson. Anything else
/// is an empty order.
[[nodiscard]] TaskModel taskFromValue(const QVariant &value);

} // namespace app
