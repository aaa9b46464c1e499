#pragma once

#include <cstdint>
#include <string>

namespace vantor {

class ArchiveReader;
class ArchiveWriter;

// One annotation: a short text attached to a record of a recording. Unlike the other
// texts of a recording, a note may hold any character: its text is UTF-8. It is
// stored as 8-bit Latin-1 bytes when every character has a Latin-1 form, otherwise as
// a string of 16-bit characters.
class CNote {
public:
    static constexpr const char* kClassName = "CNote";
    static constexpr std::uint16_t kSchema = 1;
    // The level a note made by the Annotate command carries: no level, the graph
    // puts the note at the top of the plot.
    static constexpr std::int32_t kNoLevel = 0xFFFF;

    CNote() = default;
    CNote(std::int32_t record, std::string noteText, std::int32_t level)
        : recordNumber_(record), text_(std::move(noteText)), value_(level) {}

    std::int32_t GetRecordNumber() const { return recordNumber_; }
    void SetRecordNumber(std::int32_t n) { recordNumber_ = n; }
    std::string GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t v) { value_ = v; }

    // The note record: record number, text, value.
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

    friend bool operator==(const CNote&, const CNote&) = default;

private:
    std::int32_t recordNumber_ = 0;  // 1-based; 0 never names a note
    std::string text_;               // UTF-8
    std::int32_t value_ = 0;
};

}  // namespace vantor
