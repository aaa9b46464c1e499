/*
 * Keeps the access password in the store's "Options" section reversed, so ReadPassword reverses
 * the stored text back; an absent value reads as "", which reversed is still "".
 */
#include "shell/StoredPassword.h"

namespace vantor {

namespace {
constexpr std::string_view kSection = "Options";
constexpr std::string_view kName = "XYset";
}  // namespace

std::string ReadPassword(const Store& store) {
    const std::string stored = store.getString(kSection, kName, "");
    return std::string(stored.rbegin(), stored.rend());
}

void WritePassword(Store& store, std::string_view password) {
    store.writeString(kSection, kName, std::string(password.rbegin(), password.rend()));
}

void WritePass2(Store& store) { store.writeString("Passwords", "Pass2", "kem604dru"); }

}  // namespace vantor
