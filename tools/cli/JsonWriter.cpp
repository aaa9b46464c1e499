/*
 * Appends JSON text to an internal string as the builder calls come. Each opener pushes a flag
 * saying its container is still empty. separate() uses the innermost flag to put a comma before
 * every element but the first, and key() sets afterKey_ so that the value after it gets no comma.
 * Closers pop the flag without any check, so begin and end calls must pair. flushTo writes the
 * text out and clears it but keeps the stack, so building can go on after a flush.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/Text.h"

namespace vantor::cli {

// In [1,2] the first value finds its flag true and writes nothing, and the second finds it false
// and writes ','. With no container open, nothing is ever written here.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    quoted(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view utf8) {
    separate();
    quoted(utf8);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        out_ += "null";
        return *this;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

void JsonWriter::flushTo(std::FILE* file) {
    std::fwrite(out_.data(), 1, out_.size(), file);
    out_.clear();
}

JsonWriter& JsonWriter::latin1(std::string_view text) { return value(latin1ToUtf8(text)); }

// Quotes, backslashes and control characters are escaped; every other byte of the
// UTF-8 text stands as it is.
void JsonWriter::quoted(std::string_view utf8) {
    out_ += '"';
    for (const char c : utf8) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                // Only bytes below 0x20 other than \n, \r and \t reach this escape. Bytes of 0x80
                // and above are compared as unsigned, so they stay raw as parts of UTF-8
                // sequences.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out_ += escape;
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace vantor::cli
