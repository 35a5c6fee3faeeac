#pragma once

#include "pagekit/controller.h"
#include "pagekit/observable.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

/// One tally shown by the example page: a small model value (replaced as a whole).
struct CounterTally
{
    Q_GADGET
    QML_VALUE_TYPE(counterTally)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int total MEMBER total)
public:
    QString label;
    int total = 0;
};

/// The example page's state and logic: a title from the route arguments, a count that notifies
/// only on change, a tally replaced as a whole, and a lifecycle log that tests read.
class CounterController : public pagekit::FullLifeCycleController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(CounterTally tally READ tally NOTIFY tallyChanged)
public:
    static constexpr auto kAutoIncrement = std::chrono::milliseconds(1000);

    CounterController();
    ~CounterController() override;

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] CounterTally tally() const { return m_tally; }

    Q_INVOKABLE void increment();
    Q_INVOKABLE void reset();
    /// Leaves the page with the count as its result.
    Q_INVOKABLE void done();

    /// What happened to every CounterController, in order ("init", "ready", "close", "paused",
    /// "destroyed", ...).
    static QStringList &events();

Q_SIGNALS:
    void titleChanged();
    void countChanged();
    void tallyChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;
    void onResumed() override;
    void onPaused() override;

private:
    void setTitle(const QString &title) { pagekit::assign(this, m_title, title, &CounterController::titleChanged); }
    void setCount(int count) { pagekit::assign(this, m_count, count, &CounterController::countChanged); }
    void setTally(CounterTally tally)
    {
        pagekit::replace(this, m_tally, std::move(tally), &CounterController::tallyChanged);
    }

    QString m_title;
    int m_count = 0;
    CounterTally m_tally;
    QTimer m_autoIncrement;
};
