#pragma once

#include <span>
#include <string>
#include <unordered_map>

namespace vantor {

// One built-in text of the string table: its number and its UK English text in
// Latin-1 bytes.
struct BuiltinString {
    int id;
    const char* text;
};

// Every numbered text of the program, sorted by number.
std::span<const BuiltinString> builtinStrings();

// The built-in text of a number whatever a language file put in its place; empty for
// a number the program does not have. For names that must not change with the
// language, such as those the window's actions are found by.
const char* builtinText(int id);

// Every text a user reads, looked up by its number. The built-in UK English texts
// stand unless a language file replaces them.
//
// A language file is UTF-8 text, one entry a line: the number, a TAB, and the text
// with \n, \t and \\ for a line break, a tab and a backslash. Empty lines and lines
// starting with '#' are skipped.
class StringTable {
public:
    StringTable();

    // The text of a number; an empty text for a number the table does not hold.
    const std::string& text(int id) const;
    bool contains(int id) const;

    // Replaces texts by number from a language file. Returns the number of texts
    // taken, or -1 when the file cannot be read (the table is then unchanged).
    int loadLanguageFile(const std::string& path);

    // Back to the built-in texts.
    void reset();

    // "vtres4_%02x" of the low 8 bits of the user's language identifier, with the
    // language file's extension.
    static std::string languageFileName(unsigned languageId);

private:
    std::unordered_map<int, std::string> texts_;
};

// The program's string table.
StringTable& strings();

// Shorthand for strings().text(id).
const std::string& loadString(int id);

}  // namespace vantor
