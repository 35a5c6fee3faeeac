/*
 * Computes the face of a countdown label: text, overdue flag, colour and icon. Setters store an
 * input, announce it and refresh the label; compute then passes the stored inputs, the clock and
 * the text on show to faceAt, which holds all the display rules and touches no member state.
 */
#include "template_countdown_view.h"

namespace app {

namespace {

QVariant toVariant(const std::optional<QString> &text)
{
    // A missing text becomes an invalid QVariant, which QML sees as undefined.
    return text ? QVariant(*text) : QVariant();
}

QString fill(QString sentence, const QString &time)
{
    // Only the first token is replaced; a sentence without one is shown as it is.
    const qsizetype at = sentence.indexOf(TemplateCountdownViewState::kToken);
    if (at >= 0)
        sentence.replace(at, TemplateCountdownViewState::kToken.size(), time);
    return sentence;
}

} // namespace

TemplateCountdownViewState::TemplateCountdownViewState(QObject *parent)
    : ClockLabelState(parent)
{
    refresh();
}

QUrl TemplateCountdownViewState::iconFor(int iconIndex)
{
    switch (iconIndex) {
    case 1:
        return QUrl(QStringLiteral("qrc:/assets/svg/waiting_order.svg"));
    case 2:
        return QUrl(QStringLiteral("qrc:/assets/svg/wait_load.svg"));
    case 3:
        return QUrl(QStringLiteral("qrc:/assets/svg/departed.svg"));
    case 4:
        return QUrl(QStringLiteral("qrc:/assets/svg/arrived.svg"));
    default:
        return {};
    }
}

LabelFace TemplateCountdownViewState::faceAt(const CountdownTemplate &inputs, qint64 nowSeconds,
                                             const QString &previousText)
{
    const qint64 timestamp = inputs.timestamp.value_or(0);
    const qint64 left = timestamp - nowSeconds;
    // The exact second still counts as time left: with timestamp 1000, second 1000 is normal and
    // 1001 is overdue.
    const bool overdue = left < 0;
    const QColor color = QColor::fromRgba(overdue ? kOverdueColor : kNormalColor);
    // Tested before the zero timestamp below, so a placeholder shows even when there is no time to
    // count from.
    if (inputs.placeholder)
        return {*inputs.placeholder, overdue, color, {}};
    // The board model reads an absent time as 0: nothing to count from.
    if (timestamp == 0)
        return {{}, false, QColor::fromRgba(kNormalColor), {}};
    const std::optional<QString> &sentence = overdue ? inputs.overTimeTemplate : inputs.normalTemplate;
    // A phase without a sentence keeps the old text, though colour and icon still follow the new
    // phase. The overdue span is negated to be positive: timestamp 1000 at second 1060 gives left
    // -60 and overText(60).
    const QString text = !sentence ? previousText
                                   : fill(*sentence, overdue ? countdown::overText(-left) : countdown::leftText(left));
    return {text, overdue, color, iconFor(inputs.iconIndex)};
}

LabelFace TemplateCountdownViewState::compute(qint64 nowSeconds, const LabelFace &current)
{
    // The text on show is fed back in, which is how a phase without a sentence can keep it.
    return faceAt(m_inputs, nowSeconds, current.text);
}

void TemplateCountdownViewState::setInputs(const CountdownTemplate &inputs)
{
    // Replaces all inputs at once with one signal and one refresh, without the check for a change
    // that setInput makes.
    m_inputs = inputs;
    Q_EMIT inputsChanged();
    refresh();
}

QVariant TemplateCountdownViewState::timestampValue() const
{
    return m_inputs.timestamp ? QVariant(*m_inputs.timestamp) : QVariant();
}

void TemplateCountdownViewState::setTimestampValue(const QVariant &value)
{
    // Converted to an optional first, so the comparison is between typed values rather than
    // QVariants.
    setInput(m_inputs.timestamp, countdown::optionalSeconds(value));
}

QVariant TemplateCountdownViewState::normalTemplateValue() const
{
    return toVariant(m_inputs.normalTemplate);
}

void TemplateCountdownViewState::setNormalTemplateValue(const QVariant &value)
{
    setInput(m_inputs.normalTemplate, countdown::optionalText(value));
}

QVariant TemplateCountdownViewState::overTimeTemplateValue() const
{
    return toVariant(m_inputs.overTimeTemplate);
}

void TemplateCountdownViewState::setOverTimeTemplateValue(const QVariant &value)
{
    setInput(m_inputs.overTimeTemplate, countdown::optionalText(value));
}

QVariant TemplateCountdownViewState::placeholderValue() const
{
    return toVariant(m_inputs.placeholder);
}

void TemplateCountdownViewState::setPlaceholderValue(const QVariant &value)
{
    setInput(m_inputs.placeholder, countdown::optionalText(value));
}

void TemplateCountdownViewState::setIconIndex(int index)
{
    setInput(m_inputs.iconIndex, index);
}

} // namespace app
