/*
 * Keeps each Store value in memory under its (section, name) pair as either an int or a string;
 * reading converts a value of the other kind when its text parses completely, and each write
 * replaces whatever kind was there.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "base/Store.h"

namespace vantor {

// A Store held in memory: for tests, and for runs that must leave no trace.
class MemoryStore final : public Store {
public:
    using Value = std::variant<int, std::string>;

    std::optional<int> readInt(std::string_view section, std::string_view name) const override;
    std::optional<std::string> readString(std::string_view section,
                                          std::string_view name) const override;
    void writeInt(std::string_view section, std::string_view name, int value) override;
    void writeString(std::string_view section, std::string_view name,
                     std::string_view value) override;

    bool contains(std::string_view section, std::string_view name) const;
    std::size_t size() const { return values_.size(); }

private:
    using Key = std::pair<std::string, std::string>;
    // Keys own copies of both names, so the string_view arguments need not outlive the call.
    std::map<Key, Value> values_;
};

}  // namespace vantor
