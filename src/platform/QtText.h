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

}  // namespace vantor
