/*
 * Checks AccessPassword against a MemoryStore, with a RecordingUser collecting the messages shown
 * and a ScriptedPrompt playing the password dialog. CheckPassword lets an action go on without
 * asking when no password or an empty one is stored. Once the right password has been entered, it
 * skips the dialog unless always-ask is set. SetPassword writes only a new password typed the same
 * twice after the right old one. As the SetPassword cases show, Options/XYset holds the password
 * reversed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/MemoryStore.h"
#include "base/User.h"
#include "shell/AccessPassword.h"
#include "shell/StoredPassword.h"

namespace vantor {
namespace {

constexpr const char* kIncorrect = "Incorrect password";
constexpr const char* kTwice = "Please enter the same new password twice";

// Answers the dialog with the given entries in turn (nothing: Cancel) and counts how
// often it was shown.
class ScriptedPrompt final : public PasswordPrompt {
public:
    // Answers are copied into a deque so ask can take them from the front in order.
    explicit ScriptedPrompt(std::vector<std::optional<PasswordEntry>> answers)
        : answers_(answers.begin(), answers.end()) {}

    // Counts every call. Running out of answers fails the test and is treated as Cancel.
    std::optional<PasswordEntry> ask() override {
        ++shown;
        if (answers_.empty()) {
            ADD_FAILURE() << "the dialog was shown more often than expected";
            return std::nullopt;
        }
        std::optional<PasswordEntry> answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // True once every scripted answer has been taken, so a dialog shown too few times also fails
    // the test.
    bool allUsed() const { return answers_.empty(); }

    int shown = 0;

private:
    std::deque<std::optional<PasswordEntry>> answers_;
};

// An entry with New not pressed: only the password field is filled.
PasswordEntry enter(std::string text) {
    return {std::move(text), "", "", false};
}
// An entry with New pressed: the old password, then the new one typed twice.
PasswordEntry renew(std::string old, std::string first, std::string second) {
    return {std::move(old), std::move(first), std::move(second), true};
}
// A scripted empty answer, which the prompt hands back as Cancel.
constexpr std::nullopt_t cancel = std::nullopt;

struct CheckCase {
    const char* name;
    std::optional<std::string> stored;  // natural order; nothing: "XYset" absent
    std::string enteredEarlier;         // a right password entered before; "": none
    bool alwaysAsk;
    std::vector<std::optional<PasswordEntry>> answers;
    bool allowed;
    std::vector<std::string> messages;
    std::string storedAfter;
};

// Matching is exact. The reversed stored text and a different letter case are refused. With the
// right old password, a mismatched new pair still lets the check pass after the "twice" message.
TEST(AccessPassword, CheckPasswordFollowsItsRules) {
    const std::vector<CheckCase> cases = {
        {"no password, always ask", std::nullopt, "", true, {}, true, {}, ""},
        {"empty password, ask once", std::string(), "", false, {}, true, {}, ""},
        {"right password", "abc", "", false, {enter("abc")}, true, {}, "abc"},
        {"stored value itself refused",
         "abc",
         "",
         false,
         {enter("cba"), cancel},
         false,
         {kIncorrect},
         "abc"},
        {"other letter case refused",
         "abc",
         "",
         true,
         {enter("ABC"), cancel},
         false,
         {kIncorrect},
         "abc"},
        {"wrong then right",
         "abc",
         "",
         true,
         {enter("x"), enter("abc")},
         true,
         {kIncorrect},
         "abc"},
        {"palindrome reads the same both ways", "aba", "", true, {enter("aba")}, true, {}, "aba"},
        {"cancelled", "abc", "", false, {cancel}, false, {}, "abc"},
        {"entered earlier: not asked again", "abc", "abc", false, {}, true, {}, "abc"},
        {"entered earlier: always ask asks", "abc", "abc", true, {enter("abc")}, true, {}, "abc"},
        {"entered earlier: cancel still passes", "abc", "abc", true, {cancel}, true, {}, "abc"},
        {"entered earlier, then wrong and cancel",
         "abc",
         "abc",
         true,
         {enter("no"), cancel},
         false,
         {kIncorrect},
         "abc"},
        {"changed inside the check refuses it",
         "abc",
         "",
         false,
         {renew("abc", "xyz", "xyz")},
         false,
         {},
         "xyz"},
        {"new typed differently twice",
         "abc",
         "",
         false,
         {renew("abc", "xyz", "xy"), cancel},
         true,
         {kTwice},
         "abc"},
        {"New, wrong old, then OK without New",
         "abc",
         "",
         false,
         {renew("bad", "xyz", "xyz"), enter("abc")},
         true,
         {kIncorrect},
         "abc"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        if (c.stored) WritePassword(store, *c.stored);
        RecordingUser user;
        AccessPassword password(store, user);
        // The earlier right entry goes through always-ask, so the dialog is sure to appear and the
        // password is remembered.
        if (!c.enteredEarlier.empty()) {
            ScriptedPrompt earlier({enter(c.enteredEarlier)});
            ASSERT_TRUE(password.CheckPassword(true, earlier));
        }
        ScriptedPrompt prompt(c.answers);
        EXPECT_EQ(password.CheckPassword(c.alwaysAsk, prompt), c.allowed);
        EXPECT_TRUE(prompt.allUsed());
        EXPECT_EQ(user.messages, c.messages);
        // storedAfter shows that a change made inside CheckPassword sticks, although that check
        // itself returns false.
        EXPECT_EQ(password.storedPassword(), c.storedAfter);
    }
}

// A change made inside the check refuses that check. Afterwards only the new password passes, and
// once it has been entered the next check does not open the dialog at all.
TEST(AccessPassword, AChangedPasswordIsAskedForNextTime) {
    MemoryStore store;
    WritePassword(store, "old");
    RecordingUser user;
    AccessPassword password(store, user);
    ScriptedPrompt change({renew("old", "new", "new")});
    EXPECT_FALSE(password.CheckPassword(false, change));

    ScriptedPrompt oldOne({enter("old"), cancel});
    EXPECT_FALSE(password.CheckPassword(false, oldOne));
    ScriptedPrompt newOne({enter("new")});
    EXPECT_TRUE(password.CheckPassword(false, newOne));
    ScriptedPrompt none({});
    EXPECT_TRUE(password.CheckPassword(false, none));
    EXPECT_EQ(none.shown, 0);
}

struct SetCase {
    const char* name;
    std::string stored;
    std::vector<std::optional<PasswordEntry>> answers;
    std::vector<std::string> messages;
    std::optional<std::string> storedText;  // "XYset" as written; nothing: untouched
};

TEST(AccessPassword, SetPasswordStoresOnlyAConfirmedNewPassword) {
    const std::vector<SetCase> cases = {
        {"first password", "", {renew("", "pw1", "pw1")}, {}, "1wp"},
        {"changed", "abc", {renew("abc", "De f", "De f")}, {}, "f eD"},
        {"emptied switches it off", "abc", {renew("abc", "", "")}, {}, ""},
        {"without New nothing is stored", "abc", {enter("abc")}, {}, std::nullopt},
        {"cancelled", "abc", {cancel}, {}, std::nullopt},
        {"mismatch then again", "", {renew("", "a", "b"), renew("", "a", "a")}, {kTwice}, "a"},
        {"wrong old password", "abc", {renew("abd", "z", "z"), cancel}, {kIncorrect}, std::nullopt},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        if (!c.stored.empty()) WritePassword(store, c.stored);
        // Kept for comparison when nothing should have been written.
        const std::optional<std::string> before = store.readString("Options", "XYset");
        RecordingUser user;
        AccessPassword password(store, user);
        ScriptedPrompt prompt(c.answers);
        password.SetPassword(prompt);
        EXPECT_TRUE(prompt.allUsed());
        EXPECT_EQ(user.messages, c.messages);
        // Storing a new password also writes a fixed value to Passwords/Pass2. Otherwise neither
        // key changes.
        if (c.storedText) {
            EXPECT_EQ(store.readString("Options", "XYset"), *c.storedText);
            EXPECT_EQ(store.readString("Passwords", "Pass2"), "kem604dru");
        } else {
            EXPECT_EQ(store.readString("Options", "XYset"), before);
            EXPECT_FALSE(store.contains("Passwords", "Pass2"));
        }
    }
}

// lastEnteredPassword keeps the text of the last entry, even when it was refused.
TEST(AccessPassword, TheLastEnteredTextIsKeptEvenWhenWrong) {
    MemoryStore store;
    WritePassword(store, "abc");
    RecordingUser user;
    AccessPassword password(store, user);
    EXPECT_EQ(password.lastEnteredPassword(), "");
    ScriptedPrompt prompt({enter("wrong"), cancel});
    password.SetPassword(prompt);
    EXPECT_EQ(password.lastEnteredPassword(), "wrong");
}

}  // namespace
}  // namespace vantor
