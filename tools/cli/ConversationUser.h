#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "CliUser.h"
#include "TerminalSessionView.h"

namespace vantor::cli {

// The person at the terminal during a conversation with a device, as CliUser shows
// them, below the progress line. With --yes a question that keeps coming back is
// answered No at last, so that an absent unit is not sought for ever. The questions
// given as `alwaysYes` get Yes whatever the options: they offer the only way out
// (nobody can change the set-up sheet here, so cancelling it is confirmed). A message
// given to giveUpWhenRepeated says the device is being tried again from the start (a
// recorder whose blocks keep coming garbled): told more often than a question may be
// answered Yes, the conversation is given up (gaveUp), for nobody is there to cancel.
class ConversationUser final : public User {
public:
    static constexpr int kMostYesToOneQuestion = 3;

    ConversationUser(bool yes, TerminalSessionView& progress, std::set<std::string> alwaysYes = {})
        : yes_(yes), progress_(progress), alwaysYes_(std::move(alwaysYes)) {}

    void message(std::string_view text) override {
        progress_.clearLine();
        told_.message(text);
        const std::string m(text);
        if (startingOver_.contains(m) && ++toldTimes_[m] > kMostYesToOneQuestion) gaveUp_ = true;
    }
    bool askYesNo(std::string_view question) override {
        progress_.clearLine();
        return answerYes(question) ? yesUser_.askYesNo(question) : noUser_.askYesNo(question);
    }
    bool askRetryCancel(std::string_view question) override {
        progress_.clearLine();
        return answerYes(question) ? yesUser_.askRetryCancel(question)
                                   : noUser_.askRetryCancel(question);
    }

    void giveUpWhenRepeated(std::string message) { startingOver_.insert(std::move(message)); }
    bool gaveUp() const { return gaveUp_; }

private:
    bool answerYes(std::string_view question) {
        const std::string q(question);
        if (alwaysYes_.contains(q)) return true;
        return yes_ && ++asked_[q] <= kMostYesToOneQuestion;
    }

    bool yes_;
    TerminalSessionView& progress_;
    std::set<std::string> alwaysYes_;
    CliUser told_;
    CliUser yesUser_{true};
    CliUser noUser_{false};
    std::map<std::string, int> asked_;
    std::set<std::string> startingOver_;
    std::map<std::string, int> toldTimes_;
    bool gaveUp_ = false;
};

}  // namespace vantor::cli
