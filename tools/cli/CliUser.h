#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "base/User.h"

namespace vantor::cli {

// The person at the terminal: messages go to stderr as "message: TEXT", questions as
// "question: TEXT -> ANSWER" (the texts are Latin-1, the file names in them UTF-8). Nobody answers,
// so every question gets No (Cancel), or Yes (Retry) when the command was given --yes. Messages are
// kept for reports.
class CliUser final : public User {
public:
    explicit CliUser(bool answerYes = false) : answerYes_(answerYes) {}

    void message(std::string_view text) override {
        messages.emplace_back(text);
        std::fprintf(stderr, "message: %s\n", messageToUtf8(text).c_str());
    }
    bool askYesNo(std::string_view question) override {
        return ask(question, answerYes_ ? "Yes" : "No");
    }
    bool askRetryCancel(std::string_view question) override {
        return ask(question, answerYes_ ? "Retry" : "Cancel");
    }

    std::vector<std::string> messages;  // Latin-1, as told

private:
    bool ask(std::string_view question, const char* answer) {
        std::fprintf(stderr, "question: %s -> %s\n", messageToUtf8(question).c_str(), answer);
        return answerYes_;
    }

    bool answerYes_;
};

}  // namespace vantor::cli
