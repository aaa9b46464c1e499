// The password dialog, the access password as the window asks for it, and Halt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/GuiFixture.h"
#include "setup/PasswordDialog.h"
#include "shell/StoredPassword.h"

namespace vantor::test {
namespace {

// Fills the password dialog in and presses OK (or Cancel when `entered` is null).
struct Typed {
    const char* entered;
    const char* newPassword = nullptr;  // non-null: "&New" first
    const char* repeated = nullptr;
};

// Plays the script one entry per showing of the dialog. next is held by reference so the caller
// can count the showings afterwards; it must outlive the handler.
std::function<void(QWidget*)> typeInTurn(std::vector<Typed> script, std::size_t& next) {
    return [script = std::move(script), &next](QWidget* w) {
        auto* dialog = qobject_cast<PasswordDialog*>(w);
        ASSERT_NE(dialog, nullptr) << "the password dialog was expected";
        // A showing beyond the script's length fails here instead of reading past its end.
        ASSERT_LT(next, script.size()) << "the dialog was shown once too often";
        const Typed& t = script[next++];
        if (t.entered == nullptr) {
            dialog->reject();
            return;
        }
        // keyClicks types key events into the edit, so the text reaches entry() as a user's typing
        // would.
        QTest::keyClicks(dialog->enteredEdit(), QString::fromLatin1(t.entered));
        if (t.newPassword != nullptr) {
            dialog->newButton()->click();
            QTest::keyClicks(dialog->newEdit(), QString::fromLatin1(t.newPassword));
            QTest::keyClicks(dialog->repeatedEdit(), QString::fromLatin1(t.repeated));
        }
        dialog->accept();
    };
}

// All three edits echo as passwords, the new-password pair stays hidden until New is clicked, and
// entry() gives back what was typed with newRequested set.
TEST(PasswordDialogWindow, MasksEveryEditAndShowsTheNewOnesOnlyAfterNew) {
    PasswordDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password"));
    for (QLineEdit* edit : {dialog.enteredEdit(), dialog.newEdit(), dialog.repeatedEdit()})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.newEdit()->isVisible());
    EXPECT_FALSE(dialog.repeatedEdit()->isVisible());
    EXPECT_FALSE(dialog.entry().newRequested);

    QTest::keyClicks(dialog.enteredEdit(), QStringLiteral("abc"));
    dialog.newButton()->click();
    EXPECT_TRUE(dialog.newEdit()->isVisible());
    EXPECT_TRUE(dialog.repeatedEdit()->isVisible());
    QTest::keyClicks(dialog.newEdit(), QStringLiteral("n1"));
    QTest::keyClicks(dialog.repeatedEdit(), QStringLiteral("n2"));
    const PasswordEntry entry = dialog.entry();
    EXPECT_EQ(entry.entered, "abc");
    EXPECT_EQ(entry.newPassword, "n1");
    EXPECT_EQ(entry.repeated, "n2");
    EXPECT_TRUE(entry.newRequested);
}

class Password : public GuiFixture {};

TEST_F(Password, TheDialogSetsAPasswordThatIsThenAskedFor) {
    // With no stored password, CheckPassword(true) answers true without showing the dialog.
    EXPECT_TRUE(app.CheckPassword(true)) << "no password: nothing is asked";
    std::size_t shown = 0;
    {
        // The first showing gives two different new passwords, which is refused with one message
        // and the dialog shown again; the second sets the password with matching entries.
        ModalAnswerer answer(typeInTurn({{"", "x", "y"}, {"", "s3cret", "s3cret"}}, shown));
        app.SetPassword();
    }
    EXPECT_EQ(shown, 2u);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Please enter the same new password twice"});
    // The stored form is read from the Options section of the store and differs from the typed
    // text.
    EXPECT_EQ(store.readString("Options", "XYset"), "terc3s");

    shown = 0;
    {
        // The first entry differs only in letter case and is refused, so matching is
        // case-sensitive; the second is accepted.
        ModalAnswerer answer(typeInTurn({{"S3CRET"}, {"s3cret"}}, shown));
        EXPECT_TRUE(app.CheckPassword(false));
    }
    EXPECT_EQ(shown, 2u);
    EXPECT_EQ(user.messages.back(), "Incorrect password");
    // After one correct entry the app asks no more, so no answerer is set here.
    EXPECT_TRUE(app.CheckPassword(false)) << "entered once: not asked again";
}

class PasswordYes : public GuiFixture {
protected:
    // Built with GuiFixture(true); here the Halt question is answered yes, as the count of one
    // below shows.
    PasswordYes() : GuiFixture(true) {}
};

TEST_F(PasswordYes, HaltEndsTheProcessOnlyWhenConfirmed) {
    int halted = 0;
    // A counter replaces haltProcess so the test process outlives the halt.
    app.haltProcess = [&halted] { ++halted; };
    QAction* halt = frame->findChild<QAction*>(QStringLiteral("haltProgram"));
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->shortcut(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::KeypadModifier | Qt::Key_Asterisk));
    halt->trigger();
    EXPECT_EQ(user.questions, std::vector<std::string>{"Halt this program?"});
    EXPECT_EQ(halted, 1);
    // The absent "Recorder Types" key shows the halt saved no options first.
    EXPECT_FALSE(store.contains("Options", "Recorder Types")) << "nothing is saved";
}

// With the default fixture the question is answered no, so the counter stays at zero.
TEST_F(Password, HaltAnsweredNoGoesOn) {
    int halted = 0;
    app.haltProcess = [&halted] { ++halted; };
    app.HaltProgram();
    EXPECT_EQ(user.questions, std::vector<std::string>{"Halt this program?"});
    EXPECT_EQ(halted, 0);
}

TEST(HaltProcess, EndsAsAFailureWithoutCleanUp) {
    // The threadsafe style re-runs the test binary for the child instead of forking the running
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MemoryStore store;
    RecordingUser yes(true);
    FixedClock clock{1'700'000'000};
    CMonitorApp app(store, QDir::tempPath().toStdString(), yes, clock);
    // In the child, an atexit handler and a plain exit(0) after HaltProgram would each print or
    // succeed; the expectations require exit code EXIT_FAILURE and no clean-up output, so
    // HaltProgram must end the process itself without running atexit handlers.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("clean-up ran", stderr); });
            app.HaltProgram();
            std::fputs("went on", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        ::testing::Not(::testing::HasSubstr("clean-up ran")));
}

}  // namespace
}  // namespace vantor::test
