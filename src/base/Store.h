#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// The per-user key/value store that keeps the program's settings: integer and text
// values by section and value name. Texts are 8-bit Latin-1 bytes. The program uses
// the platform's store; tests use MemoryStore.
class Store {
public:
    virtual ~Store() = default;

    virtual std::optional<int> readInt(std::string_view section, std::string_view name) const = 0;
    virtual std::optional<std::string> readString(std::string_view section,
                                                  std::string_view name) const = 0;
    virtual void writeInt(std::string_view section, std::string_view name, int value) = 0;
    virtual void writeString(std::string_view section, std::string_view name,
                             std::string_view value) = 0;

    int getInt(std::string_view section, std::string_view name, int fallback) const {
        return readInt(section, name).value_or(fallback);
    }
    std::string getString(std::string_view section, std::string_view name,
                          std::string_view fallback) const {
        auto v = readString(section, name);
        return v ? *v : std::string(fallback);
    }
};

}  // namespace vantor
