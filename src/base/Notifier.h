#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vantor {

// Tells its observers of each notice. An observer may do anything while it is told,
// as a view that closes a window (and with it other views) does:
// - an observer removed during a notice is not called after its removal, not even
//   later in the same round;
// - an observer added during a notice is first called by the next notice;
// - a notice sent by an observer reaches every observer before the first one goes on;
// - an observer may destroy the notifier itself, which ends the round.
template <typename Notice>
class Notifier {
public:
    using Observer = std::function<void(const Notice&)>;
    using Id = int;

    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
    ~Notifier() { state_->closed = true; }

    // The id removes the observer again; ids are never 0.
    Id add(Observer observer) {
        const Id id = state_->nextId++;
        state_->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(observer)}));
        return id;
    }

    // An unknown id (or one removed before) is ignored.
    void remove(Id id) {
        if (id == 0) return;
        for (const auto& entry : state_->entries) {
            if (entry->id == id) entry->id = 0;
        }
        state_->compact();
    }

    void notify(const Notice& notice) {
        // The round holds the observers: the notifier may go while one is being told.
        const std::shared_ptr<State> state = state_;
        const std::size_t count = state->entries.size();
        {
            const Round round(*state);
            for (std::size_t i = 0; i < count && !state->closed; ++i) {
                // Entries stay where they are until no round runs: one being called is
                // never moved or destroyed under it.
                Entry& entry = *state->entries[i];
                if (entry.id != 0) entry.observer(notice);
            }
        }
        state->compact();
    }

    // The observers not removed.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& entry : state_->entries) n += entry->id != 0 ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Id id;  // 0 once removed
        Observer observer;
    };
    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        Id nextId = 1;
        int rounds = 0;  // notices going on, nested ones included
        bool closed = false;

        // Removed entries leave the list only between rounds.
        void compact() {
            if (rounds > 0) return;
            std::erase_if(entries, [](const auto& entry) { return entry->id == 0; });
        }
    };
    class Round {
    public:
        explicit Round(State& state) : state_(state) { ++state_.rounds; }
        ~Round() { --state_.rounds; }
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        State& state_;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vantor
