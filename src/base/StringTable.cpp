/*
 * Keeps the numbered texts in a map seeded from the built-in table and overwritten entry by entry
 * from a language file. strings() creates the one shared table on first use, and loadString reads
 * from it.
 */
#include "base/StringTable.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "base/Text.h"

namespace vantor {

namespace {

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        switch (next) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            default: out.push_back(next); break;
        }
    }
    return out;
}

}  // namespace

const char* builtinText(int id) {
    const auto all = builtinStrings();
    // lower_bound needs builtinStrings() sorted by id. For a missing number it lands on the next
    // larger entry, which the id check then rejects.
    const auto it =
        std::lower_bound(all.begin(), all.end(), id,
                         [](const BuiltinString& s, int wanted) { return s.id < wanted; });
    return it != all.end() && it->id == id ? it->text : "";
}

StringTable::StringTable() { reset(); }

void StringTable::reset() {
    texts_.clear();
    for (const BuiltinString& s : builtinStrings()) texts_[s.id] = s.text;
}

const std::string& StringTable::text(int id) const {
    // The result is returned by reference, so the fallback must outlive every caller, which a
    // function-local static does.
    static const std::string empty;
    const auto it = texts_.find(id);
    return it == texts_.end() ? empty : it->second;
}

bool StringTable::contains(int id) const { return texts_.count(id) != 0; }

int StringTable::loadLanguageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    // Entries gather here first and reach texts_ only after the whole file is read, so a read
    // error leaves the table unchanged. A repeated number keeps its last line and is counted once.
    std::unordered_map<int, std::string> replaced;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        int id = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill everything before the TAB, so a line such as "12 \tx" is skipped.
        if (ec != std::errc() || end != line.data() + tab) continue;
        replaced[id] = utf8ToLatin1(unescape(std::string_view(line).substr(tab + 1)));
    }
    if (in.bad()) return -1;
    for (auto& [id, text] : replaced) texts_[id] = std::move(text);
    return static_cast<int>(replaced.size());
}

std::string StringTable::languageFileName(unsigned languageId) {
    // Only the low byte counts: 0x1234 gives "vtres4_34.lng".
    return format("vtres4_%02x.lng", languageId & 0xFFu);
}

StringTable& strings() {
    static StringTable table;
    return table;
}

const std::string& loadString(int id) { return strings().text(id); }

}  // namespace vantor
