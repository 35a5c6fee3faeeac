#pragma once

#include "services/time_center_service.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace app {


/// What a clock label shows: its text, whether the time is overdue, the text colour and an
/// optional icon.
struct LabelFace
{
    QString text;
    bool overdue = false;
    QColor color;
    QUrl icon;

    bool operator==(const LabelFace &) const = default;
};

/// The arithmetic every countdown label shares: whole seconds below a minute, else whole
/// minutes (the remainder dropped), never hours.
namespace countdown {
/// The time left, left ≥ 0: "N秒" below 60, else "⌊N/60⌋分".
[[nodiscard]] QString leftText(qint64 left);
/// The time overdue, over > 0: "N秒" up to 59, else "⌊N/60⌋分".
[[nodiscard]] QString overText(qint64 over);
/// An optional epoch-seconds input from QML: a number, or undefined/null for none.
[[nodiscard]] std::optional<qint64> optionalSeconds(const QVariant &value);
/// An optional text input from QML: a string, or undefined/null for none.
[[nodiscard]] std::optional<QString> optionalText(const QVariant &value);
} // namespace countdown

/// The shared half of the labels that run on the app clock (CommonCountdownView,
/// TemplateCountdownView, the order card's CountDownView, CounterView). It finds the app clock
/// in the container when it is made, computes its face at once from the clock's present value,
/// and again on each new whole second and whenever an input changes; faceChanged is emitted only
/// when what the label shows changed. The clock connection ends with the object.
///
/// A hidden label (`shown` false: its view binds the item's visibility, so a label on a tab in
/// the background or on a covered page is hidden) is not redrawn: it holds back faceChanged until
/// it is shown again, and then shows its present face at once. A label whose end must come on
/// time (keepsTimeWhileHidden) keeps following the clock meanwhile; any other stops listening
/// while hidden, so a page of hidden labels does not wake the clock.
class ClockLabelState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY faceChanged)
    Q_PROPERTY(bool overdue READ overdue NOTIFY faceChanged)
    Q_PROPERTY(QColor color READ color NOTIFY faceChanged)
    /// The icon shown before the text (empty: none).
    Q_PROPERTY(QUrl icon READ icon NOTIFY faceChanged)
public:
    ~ClockLabelState() override;

    [[nodiscard]] const LabelFace &face() const { return m_face; }
    [[nodiscard]] QString text() const { return m_face.text; }
    [[nodiscard]] bool overdue() const { return m_face.overdue; }
    [[nodiscard]] QColor color() const { return m_face.color; }
    [[nodiscard]] QUrl icon() const { return m_face.icon; }
    /// How often the face was computed (the clock's seconds and input changes).
    [[nodiscard]] int recomputations() const { return m_recomputations; }
    [[nodiscard]] bool shown() const { return m_shown; }
    /// Shown again after a change while hidden, the label emits faceChanged once, at once.
    void setShown(bool shown);

Q_SIGNALS:
    void faceChanged();
    void shownChanged();

protected:
    explicit ClockLabelState(QObject *parent);

    /// The face at `nowSeconds`; `current` is what the label shows now.
    virtual LabelFace compute(qint64 nowSeconds, const LabelFace &current) = 0;
    /// Runs after each computation, once the face is shown (signals that may end the label go
    /// here, never in compute()).
    virtual void settled() {}
    /// True for a label that must see every clock second even while hidden (it reports an end).
    [[nodiscard]] virtual bool keepsTimeWhileHidden() const { return false; }
    /// Recomputes from the clock's present value (subclasses call it when an input changes and
    /// at the end of their constructor). Does nothing before the clock has a value.
    void refresh();
    /// Stores an input; true when it changed (the caller then signals and refreshes).
    template <class T>
    static bool assign(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }
    /// The app clock found at start (null when none was registered or it is gone).
    [[nodiscard]] TimeCenterService *clock() const { return m_clock; }

private:
    void update(qint64 nowSeconds);
    void followClock(bool follow);

    QPointer<TimeCenterService> m_clock;
    QMetaObject::Connection m_clockConnection;
    LabelFace m_face;
    int m_recomputations = 0;
    bool m_shown = true;
    bool m_faceHeld = false; // the face changed while hidden
};

} // namespace app
