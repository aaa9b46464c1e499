#pragma once

#include <optional>
#include <string>

#include "base/Store.h"
#include "base/User.h"

namespace vantor {

// What the password dialog hands back on OK. Without "&New" the two new texts are
// empty and `newRequested` is false.
struct PasswordEntry {
    std::string entered;
    std::string newPassword;
    std::string repeated;
    bool newRequested = false;
};

// The "Password" dialog as the password rules see it: each call shows it afresh with
// every edit empty. Nothing when it was cancelled.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    virtual std::optional<PasswordEntry> ask() = 0;
};

// The access password of a program run: the stored one (in the store, read afresh
// each time so a change elsewhere counts at once) and the text entered last, which
// lives only as long as this object.
class AccessPassword {
public:
    AccessPassword(Store& store, User& user) : store_(store), user_(user) {}

    // True when a guarded operation may go ahead. With no password stored nothing is
    // asked. With `alwaysAsk` false the right password entered earlier in the run is
    // enough; otherwise the dialog decides, and changing the password inside it
    // refuses this operation.
    bool CheckPassword(bool alwaysAsk, PasswordPrompt& prompt);

    // The dialog until it is cancelled or passes its checks ("Incorrect password",
    // "Please enter the same new password twice" send it back); a new password asked
    // for with "&New" is then stored (an empty one switches the protection off).
    void SetPassword(PasswordPrompt& prompt);

    // The stored password in its natural order; empty when there is none.
    std::string storedPassword() const;
    const std::string& lastEnteredPassword() const { return lastEntered_; }

private:
    Store& store_;
    User& user_;
    std::string lastEntered_;
};

}  // namespace vantor
