#pragma once

#include <string>
#include <string_view>

#include "base/Store.h"

namespace vantor {

// The access password lives in "Options"/"XYset" with its characters in reverse
// order ("abc" is stored as "cba"); empty or absent means no password. Only these
// two functions touch that value.
std::string ReadPassword(const Store& store);
void WritePassword(Store& store, std::string_view password);

// "Passwords"/"Pass2" is set to a fixed text whenever a new password is stored;
// nothing reads it back.
void WritePass2(Store& store);

}  // namespace vantor
