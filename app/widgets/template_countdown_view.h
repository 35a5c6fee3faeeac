#pragma once

#include "widgets/clock_label_state.h"

#include <QtQml/qqmlregistration.h>

namespace app {

/// The inputs of a TemplateCountdownView (a vehicle group's header on the live order board).
struct CountdownTemplate
{
    std::optional<qint64> timestamp;
    std::optional<QString> normalTemplate;
    std::optional<QString> overTimeTemplate;
    std::optional<QString> placeholder;
    int iconIndex = 0;
};

/// The state of TemplateCountdownView.qml: a server-given sentence with the time left (or
/// overdue) put in place of its first "${timestamp}", after a state icon. A `placeholder` is
/// shown instead, without the icon; it still turns red once `timestamp` has passed.
class TemplateCountdownViewState : public ClockLabelState
{
    Q_OBJECT
    QML_ELEMENT
    /// Epoch seconds; undefined, null or 0 without a placeholder: nothing shown.
    Q_PROPERTY(QVariant timestamp READ timestampValue WRITE setTimestampValue NOTIFY inputsChanged)
    /// Texts; undefined or null when the server gave none.
    Q_PROPERTY(QVariant normalTemplate READ normalTemplateValue WRITE setNormalTemplateValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant overTimeTemplate READ overTimeTemplateValue WRITE setOverTimeTemplateValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant placeholder READ placeholderValue WRITE setPlaceholderValue NOTIFY inputsChanged)
    /// 1 waiting for orders, 2 waiting to load, 3 departed, 4 arrived; other values: no icon.
    Q_PROPERTY(int iconIndex READ iconIndex WRITE setIconIndex NOTIFY inputsChanged)
public:
    static constexpr QRgb kNormalColor = 0xFF333333;
    static constexpr QRgb kOverdueColor = 0xFFFF0000;
    static inline const QString kToken = QStringLiteral("${timestamp}");

    explicit TemplateCountdownViewState(QObject *parent = nullptr);

    /// What the label shows at `nowSeconds`; `previousText` stays when the phase has no template.
    [[nodiscard]] static LabelFace faceAt(const CountdownTemplate &inputs, qint64 nowSeconds,
                                          const QString &previousText);
    /// The icon of `iconIndex` (empty for none).
    [[nodiscard]] static QUrl iconFor(int iconIndex);

    [[nodiscard]] const CountdownTemplate &inputs() const { return m_inputs; }
    void setInputs(const CountdownTemplate &inputs);

    [[nodiscard]] QVariant timestampValue() const;
    void setTimestampValue(const QVariant &value);
    [[nodiscard]] QVariant normalTemplateValue() const;
    void setNormalTemplateValue(const QVariant &value);
    [[nodiscard]] QVariant overTimeTemplateValue() const;
    void setOverTimeTemplateValue(const QVariant &value);
    [[nodiscard]] QVariant placeholderValue() const;
    void setPlaceholderValue(const QVariant &value);
    [[nodiscard]] int iconIndex() const { return m_inputs.iconIndex; }
    void setIconIndex(int index);

Q_SIGNALS:
    void inputsChanged();

protected:
    LabelFace compute(qint64 nowSeconds, const LabelFace &current) override;
    /// Without the sentence of one phase it keeps the last text of the other, so it must see
    /// every second while hidden too.
    [[nodiscard]] bool keepsTimeWhileHidden() const override
    {
        return !m_inputs.placeholder && m_inputs.timestamp.value_or(0) != 0
               && (!m_inputs.normalTemplate || !m_inputs.overTimeTemplate);
    }

private:
    template <class T>
    void setInput(T &field, const T &value)
    {
        if (assign(field, value)) {
            Q_EMIT inputsChanged();
            refresh();
        }
    }

    CountdownTemplate m_inputs;
};

} // namespace app
