#include "base/MemoryStore.h"

#include <charconv>

namespace vantor {

// Like the platform stores, a value written as one kind can be read as the other
// when it converts cleanly: an integer reads as its decimal text, a decimal text as
// its integer.
std::optional<int> MemoryStore::readInt(std::string_view section, std::string_view name) const {
    const auto it = values_.find(Key(section, name));
    if (it == values_.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    const std::string& text = std::get<std::string>(it->second);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> MemoryStore::readString(std::string_view section,
                                                   std::string_view name) const {
    const auto it = values_.find(Key(section, name));
    if (it == values_.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    return std::get<std::string>(it->second);
}

void MemoryStore::writeInt(std::string_view section, std::string_view name, int value) {
    values_[Key(section, name)] = value;
}

void MemoryStore::writeString(std::string_view section, std::string_view name,
                              std::string_view value) {
    values_[Key(section, name)] = std::string(value);
}

bool MemoryStore::contains(std::string_view section, std::string_view name) const {
    return values_.count(Key(section, name)) != 0;
}

}  // namespace vantor
