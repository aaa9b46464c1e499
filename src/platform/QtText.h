#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

#include "base/MessageFormat.h"

namespace vantor {

// The program's texts are Latin-1 bytes: the string table's, and the names and texts a
// recording or the settings hold.
QString qt(std::string_view latin1);

// A text of the string table by its number, as the user is to read it.
QString qtString(int id);

// The same with its placeholders filled.
QString qtFormat(int id, std::initializer_list<MessageArg> args);

// A message as the user is to read it: Latin-1 text that may hold file names, which are
// the file system's bytes (UTF-8) and are shown as the system spells them.
QString qtMessage(std::string_view text);

}  // namespace vantor
