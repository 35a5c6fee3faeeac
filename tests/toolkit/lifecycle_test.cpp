/*
 * Checks who is told about app lifecycle changes, in what order, and what happens when an observer
 * leaves before, during or after a dispatch. The tests share one process-wide Lifecycle, so those
 * that compare a log set a known state before adding observers, and observers are removed again or
 * unregister on destruction.
 */
#include "toolkit/lifecycle.h"

#include <gtest/gtest.h>

using toolkit::AppLifecycleState;
using toolkit::Lifecycle;

namespace {
// Writes its name and the new state to a log that several recorders can share, which makes the
// order between them visible. The log is not owned and must outlive the recorder.
struct Recorder : toolkit::LifecycleObserver
{
    QString name;
    QStringList *log;
    Recorder(QString n, QStringList *l)
        : name(std::move(n))
        , log(l)
    {
    }
    void didChangeAppLifecycleState(AppLifecycleState state) override
    {
        log->append(name + ":" + toolkit::lifecycleStateName(state));
    }
};
} // namespace

TEST(Lifecycle, ObserversAreCalledInRegistrationOrderAndRemovedOnesAreNot)
{
    auto &lifecycle = Lifecycle::instance();
    // Setting an unchanged state notifies nobody, so the start state has to differ from the one
    // set next.
    lifecycle.setState(AppLifecycleState::Resumed);
    QStringList log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    lifecycle.addObserver(&a);
    lifecycle.addObserver(&b);
    lifecycle.addObserver(&c);
    lifecycle.addObserver(&a); // already there: no second call
    lifecycle.setState(AppLifecycleState::Paused);
    EXPECT_EQ(log, (QStringList{"a:paused", "b:paused", "c:paused"}));

    log.clear();
    lifecycle.removeObserver(&b);
    lifecycle.setState(AppLifecycleState::Paused); // same state: nobody is told
    lifecycle.setState(AppLifecycleState::Resumed);
    EXPECT_EQ(log, (QStringList{"a:resumed", "c:resumed"}));
    lifecycle.removeObserver(&a);
    lifecycle.removeObserver(&c);
}

TEST(Lifecycle, ObserverRemovedDuringDispatchIsSkipped)
{
    auto &lifecycle = Lifecycle::instance();
    lifecycle.setState(AppLifecycleState::Resumed);
    QStringList log;
    Recorder second("second", &log);
    // Registered ahead of its victim, so it removes the second observer while the dispatch is
    // still under way and before that observer's turn.
    struct Remover : toolkit::LifecycleObserver
    {
        toolkit::LifecycleObserver *victim;
        void didChangeAppLifecycleState(AppLifecycleState) override { Lifecycle::instance().removeObserver(victim); }
    } first;
    first.victim = &second;
    lifecycle.addObserver(&first);
    lifecycle.addObserver(&second);
    lifecycle.setState(AppLifecycleState::Inactive);
    EXPECT_TRUE(log.isEmpty());
    lifecycle.removeObserver(&first);
    lifecycle.setState(AppLifecycleState::Resumed);
}

TEST(Lifecycle, DestroyedObserverUnregistersItself)
{
    auto &lifecycle = Lifecycle::instance();
    // Compared with a starting count rather than zero, as the shared instance may already have
    // observers.
    const int before = lifecycle.observerCount();
    {
        QStringList log;
        Recorder temporary("t", &log);
        lifecycle.addObserver(&temporary);
        EXPECT_EQ(lifecycle.observerCount(), before + 1);
    }
    EXPECT_EQ(lifecycle.observerCount(), before);
    // The recorder and its log no longer exist here; a leftover registration would make these
    // changes call into a dead object.
    lifecycle.setState(AppLifecycleState::Paused);
    lifecycle.setState(AppLifecycleState::Resumed);
}
