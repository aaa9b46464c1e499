#include "shell/AccessPassword.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "shell/StoredPassword.h"

namespace vantor {

std::string AccessPassword::storedPassword() const {
    return ReadPassword(store_);
}

bool AccessPassword::CheckPassword(bool alwaysAsk, PasswordPrompt& prompt) {
    const std::string stored = storedPassword();
    if (stored.empty()) return true;
    if (!alwaysAsk && lastEntered_ == stored) return true;
    SetPassword(prompt);
    // Compared with the password as the dialog left it: a password changed in it is
    // asked for the next time, not taken for this operation.
    return lastEntered_ == storedPassword();
}

void AccessPassword::SetPassword(PasswordPrompt& prompt) {
    const std::string stored = storedPassword();
    for (;;) {
        std::optional<PasswordEntry> entry = prompt.ask();
        if (!entry) return;
        lastEntered_ = entry->entered;
        if (lastEntered_ != stored) {
            user_.message(loadString(str::IncorrectPassword));
            continue;
        }
        if (entry->newPassword != entry->repeated) {
            user_.message(loadString(str::NewPasswordTwice));
            continue;
        }
        if (entry->newRequested) {
            WritePassword(store_, entry->newPassword);
            WritePass2(store_);
        }
        return;
    }
}

}  // namespace vantor
