#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Everything the core tells or asks the person at the PC goes through here: the GUI
// shows dialogs, vantor-cli writes to stderr and answers by its options, tests record.
// Texts arrive in their final words (looked up and filled in), as Latin-1.
class User {
public:
    virtual ~User() = default;

    virtual void message(std::string_view text) = 0;

    // A question answered Yes (true) or No (false).
    virtual bool askYesNo(std::string_view question) = 0;

    // A question answered Retry (true) or Cancel (false).
    virtual bool askRetryCancel(std::string_view question) = 0;
};

// Shows nothing and answers every question No / Cancel.
class SilentUser final : public User {
public:
    void message(std::string_view) override {}
    bool askYesNo(std::string_view) override { return false; }
    bool askRetryCancel(std::string_view) override { return false; }
};

// Keeps what it was told and answers with a fixed choice: for tests and for callers
// that report afterwards.
class RecordingUser final : public User {
public:
    explicit RecordingUser(bool answer = false) : answer_(answer) {}

    // What every later question is answered.
    void setAnswer(bool answer) { answer_ = answer; }

    void message(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view q) override {
        questions.emplace_back(q);
        return answer_;
    }
    bool askRetryCancel(std::string_view q) override {
        questions.emplace_back(q);
        return answer_;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;

private:
    bool answer_;
};

}  // namespace vantor
