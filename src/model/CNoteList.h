#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CNote.h"

namespace vantor {

// The annotations of a recording, in the order they were first added. No operation
// here puts two notes on one record, but a file may hold such duplicates; the first
// one in list order is the one found.
class CNoteList {
public:
    static constexpr const char* kClassName = "CNoteList";
    static constexpr std::uint16_t kSchema = 1;

    CNote* FindNote(std::int32_t recordNumber);
    const CNote* FindNote(std::int32_t recordNumber) const;
    CNote& SetNote(std::int32_t recordNumber, std::string text, std::int32_t value);
    void RemoveNotes(std::int32_t recordNumber);
    void RemoveAllNotes();

    // Moves every note to the record `newNumber` gives for its own, when the records
    // of the recording are shifted or replaced, so that each note stays on its
    // reading. A note given 0 (its reading is gone) is removed; a note that lands on
    // a record that already has one is joined to it, its text after the other's.
    void RenumberNotes(const std::function<std::int32_t(std::int32_t)>& newNumber);

    std::size_t size() const { return notes_.size(); }
    bool empty() const { return notes_.empty(); }
    CNote& at(std::size_t i) { return *notes_[i]; }
    const CNote& at(std::size_t i) const { return *notes_[i]; }

    // The list is stored twice: first as counted object references of class "CNote",
    // then as bare note records ended by an empty one. Only the second copy decides
    // what a loaded list holds; the first must be well formed (ArchiveError otherwise).
    void Serialize(ArchiveWriter& archive) const;
    void Serialize(ArchiveReader& archive);

private:
    std::vector<std::unique_ptr<CNote>> notes_;
};

}  // namespace vantor
