#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vantor {

// One value for a placeholder of a message.
using MessageArg = std::variant<long long, double, std::string>;

// Fills the printf-style placeholders of a text (%d %i %u %x %X %o %c %s %f %e %g with
// their flags, width, precision and the l/ll/h length letters, and %%) from the
// values given, in order. Texts come from the string table and may be replaced by a
// language file, so nothing in them is trusted: a placeholder without a value gives
// an empty text, a value of the other kind is converted, and an unknown conversion is
// copied as it stands.
std::string formatMessage(std::string_view pattern, std::initializer_list<MessageArg> args);

// The text of a string-table number with its placeholders filled.
std::string formatString(int id, std::initializer_list<MessageArg> args);

}  // namespace vantor
