#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Layout of BlinkingText.qml: the text as one element per user-perceived character, each in a
/// line box of fixed height.
class BlinkingTextLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qreal kStrutSize = 12;
    static constexpr qreal kStrutLeading = 0.1;

    explicit BlinkingTextLayout(QObject *parent = nullptr);

    /// `text` split into grapheme clusters: a surrogate pair, an emoji sequence joined by ZWJ,
    /// a flag or a letter with combining marks stays one piece.
    Q_INVOKABLE [[nodiscard]] static QStringList characters(const QString &text);
    /// Height of each character's line box: the ascent and descent of `font`'s family at size
    /// 12 plus a leading of 0.1 × 12, whatever size the characters are drawn at.
    Q_INVOKABLE [[nodiscard]] static qreal strutHeight(const QFont &font);
};

} // namespace app
