#pragma once

namespace vantor {

// The help file's default topic, shown for any context the table does not name.
inline constexpr int kDefaultHelpTopic = 0;

// The help topic of a help context: the low 16 bits of the context number are a
// command or dialog identifier.
int HelpTopic(unsigned contextId);

}  // namespace vantor
