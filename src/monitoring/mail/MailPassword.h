#pragma once

#include <optional>
#include <string>

namespace vantor {

// Where the mail server's password was put.
enum class PasswordPlace { Nowhere, SecretStore, File };

// The mail server's password, kept out of the settings: in the desktop's secret store
// (the Secret Service on the session bus) when one is reachable and unlocked, else in
// a file that only the user can read. The secret store is never made to ask the user
// to unlock it: the program may run unattended, so a locked store counts as none.
class MailPassword {
public:
    enum class SecretStoreUse { IfReachable, Never };

    // `folder` holds the file (the App Directory, or DefaultFolder()).
    explicit MailPassword(std::string folder, SecretStoreUse use = SecretStoreUse::IfReachable);

    // Keeps `password`, replacing any kept before; a copy left in the file is removed
    // once the secret store holds it. Nowhere when neither place took it.
    PasswordPlace Store(const std::string& password) const;
    // The password kept, from the secret store first; none when neither holds one.
    std::optional<std::string> Lookup() const;

    // The file of the fallback: "mail-password" in the folder.
    std::string filePath() const;

    // $XDG_CONFIG_HOME/vantor (~/.config/vantor when it is not set).
    static std::string DefaultFolder();

private:
    std::string folder_;
    SecretStoreUse use_;
};

}  // namespace vantor
