#pragma once

#include "data/models/order_models.h"
#include "pagekit/view.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace app {

/// Called with the chosen reason and the free text ("" when none was typed).
using ReassignCallback = std::function<void(const AbnormalType &, const QString &)>;

/// The re-dispatch reason sheet's state: the eight fixed reasons, the chosen one and the free
/// text. Confirm hands both to the callback and leaves the sheet open; the caller closes it.
class ReassignReasonPickState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// The reasons' names, in order: a reason's value is its index.
    Q_PROPERTY(QStringList reasonNames READ reasonNames CONSTANT)
    /// The chosen reason's value; -1 while none is chosen.
    Q_PROPERTY(int selectedValue READ selectedValue NOTIFY selectedReasonChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY selectedReasonChanged)
    /// The heading as rich text; the order's title and the name are escaped.
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(qreal sheetHeight READ sheetHeight CONSTANT)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    static constexpr qreal kSheetHeight = 500.0;
    static constexpr int kMaxLength = 50;

    ReassignReasonPickState(ReassignCallback onChosen, const TaskModel &task, QString assigneeName,
                            QObject *parent = nullptr);

    [[nodiscard]] const QList<AbnormalType> &reasons() const { return m_reasons; }
    [[nodiscard]] QStringList reasonNames() const;
    [[nodiscard]] const AbnormalType &selectedReason() const { return m_selectedReason; }
    [[nodiscard]] int selectedValue() const { return int(m_selectedReason.value); }
    [[nodiscard]] bool canConfirm() const { return m_selectedReason.value >= 0; }
    /// The text as last typed, trimmed; none until the field first changes.
    [[nodiscard]] const std::optional<QString> &inputText() const { return m_inputText; }
    [[nodiscard]] QString heading() const { return m_heading; }
    [[nodiscard]] static qreal sheetHeight() { return kSheetHeight; }
    [[nodiscard]] static int maxLength() { return kMaxLength; }

    /// Makes the reason at `value` the chosen one (choosing it again keeps it chosen).
    Q_INVOKABLE void choose(int value);
    /// The field's change handler: keeps the text, trimmed.
    Q_INVOKABLE void onInputChange(const QString &text);
    /// With a reason chosen, calls back with it and the text ("" when none); the sheet stays.
    Q_INVOKABLE void confirm();
    /// Closes the sheet (one navigator back) without calling back.
    Q_INVOKABLE void cancel();

    /// The number of characters as a person counts them (grapheme clusters: an emoji sequence
    /// or a letter with its combining marks is one).
    Q_INVOKABLE [[nodiscard]] static int characterCount(const QString &text);
    /// `text` cut to at most `max` characters as characterCount counts them; never splits one.
    [[nodiscard]] static QString limited(const QString &text, int max);
    /// What the field shows after an edit: the text cut to the limit, unless an input method is
    /// still composing (the composed text is cut once it is committed).
    Q_INVOKABLE [[nodiscard]] static QString fieldText(const QString &text, bool composing);

Q_SIGNALS:
    void selectedReasonChanged();

private:
    ReassignCallback m_onChosen;
    QList<AbnormalType> m_reasons;
    AbnormalType m_selectedReason;
    std::optional<QString> m_inputText;
    QString m_heading;
};

/// The reason sheet on a scroll-controlled bottom-sheet route: ReassignReasonPick.qml.
class ReassignReasonPickView : public pagekit::View
{
    Q_OBJECT
public:
    ReassignReasonPickView(ReassignCallback onChosen, const TaskModel &task, QString assigneeName);

    [[nodiscard]] ReassignReasonPickState *state() const { return m_state; }
    [[nodiscard]] QVariantMap initialProperties() const override;

private:
    ReassignReasonPickState *m_state;
};

} // namespace app
