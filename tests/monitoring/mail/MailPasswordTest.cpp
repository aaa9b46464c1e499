/*
 * Checks where a mail password is kept. With the secret store switched off, it goes to a
 * mail-password file in the given folder, which is private to the user whatever the umask, reads
 * back unchanged, and is replaced without leaving anything behind. A missing file reads as no
 * password, and a folder that cannot be made stores nowhere. An unreachable session bus falls back
 * to the file, and saving the settings never writes the password.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "monitoring/mail/MailPassword.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::TempFolder;

unsigned modeBits(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so a plain file compares as 0600 and a folder as 0700.
    return status.st_mode & 07777u;
}

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Whatever the process's umask, the file and a folder made for it are the user's
// alone, the password comes back byte for byte, and a new one replaces the old
// without leaving a temporary file behind.
TEST(MailPasswordFile, IsTheUsersAloneAndComesBackWhole) {
    TempFolder folder;
    const std::filesystem::path config = folder / "config" / "vantor";
    const MailPassword password(config.string(), MailPassword::SecretStoreUse::Never);
    EXPECT_EQ(password.filePath(), (config / "mail-password").string());

    // A umask of 0 removes no bits, so the 0600 and 0700 checked below must come from the storing
    // code itself and not from the process mask.
    const mode_t oldMask = ::umask(0);
    // Non-ASCII bytes, a space and a trailing newline show that nothing is trimmed or re-encoded
    // on the way through the file.
    const PasswordPlace first = password.Store("s3cr\xC3\xA9t pass\n");
    const PasswordPlace second = password.Store("second one");
    ::umask(oldMask);

    EXPECT_EQ(first, PasswordPlace::File);
    EXPECT_EQ(second, PasswordPlace::File);
    EXPECT_EQ(modeBits(password.filePath()), 0600u);
    EXPECT_EQ(modeBits(config), 0700u);
    EXPECT_EQ(password.Lookup(), "second one");
    // After two stores the folder holds exactly one entry, the password file, so no temporary file
    // was left from the replacement.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(config)) ++files;
    EXPECT_EQ(files, 1u);

    EXPECT_EQ(password.Store("s3cr\xC3\xA9t pass\n"), PasswordPlace::File);
    EXPECT_EQ(password.Lookup(), "s3cr\xC3\xA9t pass\n");
}

TEST(MailPasswordFile, NoFileIsNoPassword) {
    TempFolder folder;
    EXPECT_EQ(
        MailPassword((folder / "absent").string(), MailPassword::SecretStoreUse::Never).Lookup(),
        std::nullopt);
    // This folder exists but has no mail-password file in it, which also reads as no password.
    EXPECT_EQ(MailPassword(folder.path().string(), MailPassword::SecretStoreUse::Never).Lookup(),
              std::nullopt);
}

// A folder that cannot be made (a file stands in its way) stores nothing.
TEST(MailPasswordFile, UnwritableFolderStoresNowhere) {
    TempFolder folder;
    std::ofstream(folder / "blocker") << "x";
    // The file named blocker sits where a folder would have to be created, so the store cannot
    // make its folder.
    const MailPassword password((folder / "blocker" / "vantor").string(),
                                MailPassword::SecretStoreUse::Never);
    EXPECT_EQ(password.Store("pw"), PasswordPlace::Nowhere);
    EXPECT_EQ(password.Lookup(), std::nullopt);
}

// Without a session bus to reach a secret store the password goes to the file.
TEST(MailPasswordFile, WithoutASecretStoreTheFileIsUsed) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vantor-test-bus", 1);
    TempFolder folder;
    // The default secret store setting is used here, so it is the bus address pointing at a
    // missing socket that sends the password to the file.
    const MailPassword password(folder.path().string());
    EXPECT_EQ(password.Store("pw-on-file"), PasswordPlace::File);
    EXPECT_EQ(fileBytes(password.filePath()), "pw-on-file");
    EXPECT_EQ(password.Lookup(), "pw-on-file");
}

// The settings file holds the mail server's other values but never its password.
TEST(MailPasswordFile, SettingsNeverHoldThePassword) {
    TempFolder folder;
    // A distinctive value, so finding it anywhere in the written settings cannot be chance.
    const std::string secret = "pw-7Qx9-never-in-settings";
    const MailPassword password(folder.path().string(), MailPassword::SecretStoreUse::Never);
    ASSERT_EQ(password.Store(secret), PasswordPlace::File);

    // An empty store and a clock at 0 give default settings, and only the mail fields are then
    // filled in.
    Settings settings = LoadSettings(MemoryStore(), FixedClock(0), "/app");
    settings.mailEnabled = 1;
    settings.mailServer = "mail.example.org";
    settings.mailUser = "station";
    settings.mailFrom = "station@example.org";
    settings.mailTo = "duty@example.org";
    const std::string ini = (folder / "Vantor.ini").string();
    {
        QSettingsStore store(QString::fromStdString(ini));
        SaveSettings(settings, store);
        ASSERT_TRUE(store.sync());
    }
    // Read once the store has gone out of scope, after its sync reported success.
    const std::string written = fileBytes(ini);
    EXPECT_NE(written.find("mail.example.org"), std::string::npos);
    EXPECT_NE(written.find("duty@example.org"), std::string::npos);
    EXPECT_EQ(written.find(secret), std::string::npos);
    // Besides the written file, every string-valued entry that the settings list produces must
    // also be free of the secret.
    for (const SettingEntry& entry : SettingsEntries(settings)) {
        if (const auto* text = std::get_if<std::string>(&entry.value)) {
            EXPECT_EQ(text->find(secret), std::string::npos) << entry.name;
        }
    }
}

}  // namespace
}  // namespace vantor
