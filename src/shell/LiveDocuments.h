#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Store.h"

namespace vantor {

// Titles of the documents under live recording, in "Options"/"Live1".."Live10".
// They are emptied only by an orderly shut-down, so after an abnormal end the next
// start finds them and resumes those recordings.
inline constexpr int kLiveSlots = 10;

// Writes the title into the first empty slot unless a slot already holds it
// (compared without regard to case). Returns false when all ten slots hold other
// titles; nothing is written then.
bool RegisterLiveDocument(Store& store, std::string_view title);

// Empties the first slot holding the title (compared without regard to case).
// Returns false when no slot holds it.
bool UnregisterLiveDocument(Store& store, std::string_view title);

// Empties all ten slots (orderly shut-down).
void ClearLiveDocuments(Store& store);

// The titles to resume at start-up: those of more than one character, in slot order.
std::vector<std::string> LiveDocumentTitles(const Store& store);

// The file of a resumed title: the title cut at its first "." when that dot lies
// after the second character, with ".vtd" added, in the data directory.
std::string LiveDocumentPath(std::string_view title, std::string_view dataDirectory);

}  // namespace vantor
