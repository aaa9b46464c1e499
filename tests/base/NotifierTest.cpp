/*
 * Checks Notifier<int> by registering observers named A, B, C… that append their name and the
 * notice to one shared log, and comparing the log after a series of notices. Observers keeps the
 * notifier, the id of each name and the log; the helpers on, removes, adds and notifies build
 * reactions that run while an observer is being told. They let an observer remove, add or notify
 * again, or destroy the notifier, in the middle of a round. The tests also check ids, removal of
 * unknown ids and size during a round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Notifier.h"

namespace vantor {
namespace {

// Observers named A, B, C ... that write their name and the notice ("A1") to one log,
// then do what the case asks of them while they are told.
struct Observers {
    using Reaction = std::function<void(Observers&, int notice)>;

    void add(const std::string& name, Reaction then = {}) {
        // The lambda captures this, so every reaction works on the same Observers and log; an
        // Observers must stay where it is once observers are added. Adding a name twice overwrites
        // its id here, so only the later one can then be removed by name.
        ids[name] = notifier->add([this, name, then](const int& notice) {
            log += (log.empty() ? "" : " ") + name + std::to_string(notice);
            if (then) then(*this, notice);
        });
    }
    // ids.at throws std::out_of_range for a name that was never added.
    void remove(const std::string& name) { notifier->remove(ids.at(name)); }

    // Held by unique_ptr so that a reaction can reset it in the middle of a round; the test loop
    // then checks it before each notice.
    std::unique_ptr<Notifier<int>> notifier = std::make_unique<Notifier<int>>();
    std::map<std::string, Notifier<int>::Id> ids;
    std::string log;
};

// On notice `n` only.
Observers::Reaction on(int n, Observers::Reaction then) {
    // Limits a reaction to one notice. Without it, on(1, adds("D")) would add another D on every
    // notice, and a removal would repeat in each round.
    return [n, then](Observers& t, int notice) {
        if (notice == n) then(t, notice);
    };
}
Observers::Reaction removes(const std::string& name) {
    return [name](Observers& t, int) { t.remove(name); };
}
Observers::Reaction adds(const std::string& name) {
    return [name](Observers& t, int) { t.add(name); };
}
Observers::Reaction notifies(int notice) {
    return [notice](Observers& t, int) { t.notifier->notify(notice); };
}

// One scenario: the reactions of A, B and C, the notices sent in order, and the log expected
// afterwards.
struct ReentryCase {
    const char* name;
    // Names without an entry get an empty reaction and only log.
    std::map<std::string, Observers::Reaction> reactions;  // of A, B and C
    std::vector<int> notices;
    const char* log;
};

TEST(Notifier, WhatAnObserverDoesWhileToldActsAsItShould) {
    // Worked trace of "one removed earlier in the round": C removes A only after A has logged.
    // Round 1 is A1 B1 C1, and round 2 skips A, giving B2 C2.
    const ReentryCase cases[] = {
        {"everyone in the order added", {}, {1, 2}, "A1 B1 C1 A2 B2 C2"},
        {"one removed later in the round is not told",
         {{"A", on(1, removes("C"))}},
         {1, 2},
         "A1 B1 A2 B2"},
        {"one removed earlier in the round is out of the next",
         {{"C", on(1, removes("A"))}},
         {1, 2},
         "A1 B1 C1 B2 C2"},
        {"an observer removing itself", {{"B", on(1, removes("B"))}}, {1, 2}, "A1 B1 C1 A2 C2"},
        {"one added in a round waits for the next",
         {{"A", on(1, adds("D"))}},
         {1, 2},
         "A1 B1 C1 A2 B2 C2 D2"},
        {"a nested notice reaches everyone before the outer one goes on",
         {{"A", on(1, notifies(2))}},
         {1},
         "A1 A2 B2 C2 B1 C1"},
        {"one removed in a nested round is not told in the outer one",
         {{"A", on(1, notifies(2))}, {"B", on(2, removes("C"))}},
         {1},
         "A1 A2 B2 B1"},
        {"one added in a nested round is told by neither round",
         {{"A", on(1, notifies(2))}, {"B", on(2, adds("D"))}},
         {1, 3},
         "A1 A2 B2 C2 B1 C1 A3 B3 C3 D3"},
        {"the notifier destroyed in a round ends it",
         {{"B", [](Observers& t, int) { t.notifier.reset(); }}},
         {1},
         "A1 B1"},
    };
    for (const ReentryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Observers o;
        for (const char* name : {"A", "B", "C"}) {
            const auto it = c.reactions.find(name);
            o.add(name, it != c.reactions.end() ? it->second : Observers::Reaction{});
        }
        // A reaction may have reset the notifier, so no notice is sent after that.
        for (const int notice : c.notices)
            if (o.notifier) o.notifier->notify(notice);
        EXPECT_EQ(o.log, c.log);
    }
}

TEST(Notifier, RemovedObserversAreGoneAndUnknownIdsAreIgnored) {
    Observers o;
    o.add("A");
    o.add("B");
    // 0 is used below as an id that is never given out.
    EXPECT_NE(o.ids["A"], 0);
    EXPECT_NE(o.ids["A"], o.ids["B"]);
    EXPECT_EQ(o.notifier->size(), 2u);
    o.remove("A");
    o.remove("A");  // twice
    o.notifier->remove(0);
    // An id 100 above the last one given out is one the notifier never issued.
    o.notifier->remove(o.ids["B"] + 100);
    EXPECT_EQ(o.notifier->size(), 1u);
    o.notifier->notify(7);
    EXPECT_EQ(o.log, "B7");
    // An id is not given out again: removing the old one leaves the new observer.
    o.add("C");
    // A's old id must not now match C, so C still hears notice 8.
    o.remove("A");
    o.notifier->notify(8);
    EXPECT_EQ(o.log, "B7 B8 C8");
}

// While a round still holds a removed observer, it no longer counts.
TEST(Notifier, SizeCountsOnlyObserversStillThereDuringARound) {
    Observers o;
    std::size_t seen = 0;
    o.add("A", [&seen](Observers& t, int) {
        t.remove("B");
        // Read inside the round, after B was removed but while the round still holds B: the count
        // is already 2, not 3.
        seen = t.notifier->size();
    });
    o.add("B");
    o.add("C");
    o.notifier->notify(1);
    EXPECT_EQ(seen, 2u);
    EXPECT_EQ(o.notifier->size(), 2u);
    EXPECT_EQ(o.log, "A1 C1");
}

}  // namespace
}  // namespace vantor
