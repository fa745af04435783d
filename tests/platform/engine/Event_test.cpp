/*
 * Checks the order in which an event calls its listeners and what happens when the list changes,
 * including from inside a raise. Listeners write to a shared log, so one comparison covers both
 * who ran and in which order.
 */
#include "platform/engine/Event.h"

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace gx::test {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

StaticEvent<> gStaticEvent;

TEST(EventTest, ListenersRunInSubscriptionOrderAndMethodsUnsubscribeByIdentity) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::On);
    e.Subscribe(&b, &Listener::On);
    e.Subscribe(&a, &Listener::Other);
    e.Raise(1);
    // Identity is object plus method: b's On and a's Other stay subscribed.
    e.Unsubscribe(&a, &Listener::On);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother1", "b2", "aother2"}));
    EXPECT_EQ(e.ListenerCount(), 2);
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
    std::vector<std::string> log;
    Event<> e;
    Event<>::Token second = 0;
    e.Subscribe([&] {
        log.push_back("first");
        // The token is captured by reference because it is assigned only after this lambda is
        // subscribed. On the second raise it is already spent, and unsubscribing it again changes
        // nothing.
        e.Unsubscribe(second);
        e.Subscribe([&] { log.push_back("late"); });
    });
    second = e.Subscribe([&] { log.push_back("second"); });
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, SetReplacesEveryListenerAndStaticsResetClearsStaticEvents) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Subscribe(&a, &Listener::On);
    e.Set(&b, &Listener::On);
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1"}));

    gStaticEvent.Subscribe([] {});
    EXPECT_TRUE(gStaticEvent.HasListeners());
    Statics::ResetAll();
    EXPECT_FALSE(gStaticEvent.HasListeners());
}

}  // namespace
}  // namespace gx::test
