#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// A whole number given by QML; none for null, undefined, a fraction or a non-number.
[[nodiscard]] std::optional<qint64> wholeNumber(const QVariant &value);

/// UIUtil's tag tables for QML (the singleton `UIUtil`), read by the tag components of this
/// folder. States and flags come as the models give them to QML: a number or a bool, or
/// null/undefined when the server sent none. A style of something that has no tag is an empty map.
class UIUtilQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UIUtil)
    QML_SINGLETON
public:
    explicit UIUtilQml(QObject *parent = nullptr);

    Q_INVOKABLE [[nodiscard]] static QString getWorkStateText(const QVariant &state);
    Q_INVOKABLE [[nodiscard]] static QColor getDisplayTextColor(const QVariant &state);
    Q_INVOKABLE [[nodiscard]] static QColor getDisplayBgColor(const QVariant &state);
    /// True when a working-state tag shows its counter for `workingStateTime`.
    Q_INVOKABLE [[nodiscard]] static bool showsWorkCounter(const QVariant &workingStateTime);
    /// {text, top, bottom}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap getWorkType(bool isPartTime);
    /// {text, color, background, icon (URL), iconSize}, or {} for a state without a tag.
    Q_INVOKABLE [[nodiscard]] static QVariantMap getStatusTag(const QVariant &state);
    /// {text, color, background}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap getLockTag(const QVariant &locked);
    /// [state text, action text] of an "openStatus" code; [] for an unknown one.
    Q_INVOKABLE [[nodiscard]] static QStringList getTextsWithOpenStatus(const QVariant &openStatus);
    /// [text and border colour, background] of an "openStatus" code; [] for an unknown one.
    Q_INVOKABLE [[nodiscard]] static QVariantList getColorsWithOpenStatus(const QVariant &openStatus);
    /// {text, color, background, blink}, or {} for an unknown "openStatus" code.
    Q_INVOKABLE [[nodiscard]] static QVariantMap getPowerTag(const QVariant &openStatus);
    /// {text, color, background}.
    Q_INVOKABLE [[nodiscard]] static QVariantMap getBleControlTag(bool supported);
    /// The screen width at this moment (points).
    Q_INVOKABLE [[nodiscard]] static qreal currentScreenWidth();
    /// `size` scaled down on screens narrower than the design width, never up.
    Q_INVOKABLE [[nodiscard]] static qreal getScaleWithMaxSize(qreal size);
    /// A server's text (a string or a number; "" for anything else) bounded for one line of a
    /// row (CommonUtil::oneLine): give a row's Text this, never the text itself.
    Q_INVOKABLE [[nodiscard]] static QString oneLine(const QVariant &text);
    /// A server's text (as oneLine takes it) bounded for a wrapped, multi-line text
    /// (CommonUtil::paragraph): give a wrapped Text this, never the text itself.
    Q_INVOKABLE [[nodiscard]] static QString paragraph(const QVariant &text);
    /// `text` cut to at most `max` characters as a person counts them (CommonUtil::limitCharacters).
    Q_INVOKABLE [[nodiscard]] static QString limitCharacters(const QString &text, int max);
};

} // namespace app
