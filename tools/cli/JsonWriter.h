#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

// Builds one JSON text. Members and elements are separated as they are added; texts
// are UTF-8 (latin1() converts the program's Latin-1 texts on the way).
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();

    // The name of the next member of an object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view utf8);
    JsonWriter& value(const char* utf8) { return value(std::string_view(utf8)); }
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JsonWriter& value(std::uint32_t number) { return value(static_cast<std::int64_t>(number)); }
    // A number in its shortest exact form; null for a value JSON cannot hold.
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& latin1(std::string_view text);

    // key(name).value(v) in one call.
    template <typename T>
    JsonWriter& member(std::string_view name, const T& v) {
        return key(name).value(v);
    }
    JsonWriter& latin1Member(std::string_view name, std::string_view text) {
        return key(name).latin1(text);
    }

    const std::string& text() const { return out_; }
    // Writes out what has been built so far and forgets it, so that a long text need
    // not be held whole.
    void flushTo(std::FILE* file);

private:
    void separate();
    void quoted(std::string_view utf8);

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace vantor::cli
