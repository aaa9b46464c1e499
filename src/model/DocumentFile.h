#pragma once

#include <cstdint>
#include <istream>
#include <string>

#include "model/SaveFile.h"

namespace vantor {

class Logdata;

// The ".vtd" recording file: the unit record, a header of tagged times, the reading
// codes high byte first up to and including EndOfData, the display state, the note
// list (twice) and the document's alarm list. Logdata::Serialize reads and writes it;
// these functions open, create and report.
inline constexpr std::uint16_t kDocumentFileVersion = 3;
inline constexpr const char* kDocumentExtension = "vtd";

// The file kind as stored: 1 "csv", 2 "txt", 0 anything else.
std::uint16_t fileKindCode(const std::string& fileKind);
// A stored file kind code as the document's file kind.
std::string fileKindOfCode(std::uint16_t code);

// Loads a recording as the program opens one: a damaged code area still opens (with
// "corrupted data" told to the document's user, with the file's name when given and
// why); anything else that cannot be read fails. `sizeHint` is the number of bytes the
// stream holds (0 when unknown), so the code buffer is sized once. Returns false with
// the reason in `error`; the document is then only good for discarding.
bool loadDocument(Logdata& doc, std::istream& in, std::uintmax_t sizeHint, std::string& error,
                  const std::string& fileName = {});

// Opens the file and loads it; the document takes the file's name as its title. The
// error names the cause only (the caller shows it with the path).
bool loadDocumentFile(Logdata& doc, const std::string& path, std::string& error);

// Writes the recording to `path` atomically: the old file stays whole until the new
// one is complete. A failure is told to the document's user by its cause ("Incorrect
// File Name: %s", disk full, "Cannot save file %s") and gives false.
bool saveDocumentFile(const Logdata& doc, const std::string& path);

// "Save as / Export" with the document filter: the chosen path is cut at the last "."
// of its file name and ".vtd" appended, the alarm list is rebuilt and the file kind
// becomes "vtd" before writing. Returns the path written, or "" after a failure
// (already told to the user).
std::string exportDocumentFile(Logdata& doc, const std::string& chosenPath);

// Where the document's alarm list is rebuilt from its readings: after loading a file
// without a stored alarm list (version 1) and before saving from a command.
void rebuildAlarmsFromReadings(Logdata& doc);

}  // namespace vantor
