#include "model/CNoteList.h"

#include <algorithm>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

namespace vantor {

namespace {

// Between the texts of two notes that came to one record.
constexpr const char* kJoinedNotesSeparator = " / ";

// A reference of the first copy: a null, a note stored earlier in the file, or a new
// object of class "CNote" followed by its record. The reader has already refused
// unknown classes and indexes that name nothing stored; a class other than "CNote"
// (one the document archive knows for other parts) is refused here.
void readFirstCopyNote(ArchiveReader& archive) {
    const ObjectTag tag = archive.readObjectTag();
    if (tag.kind == ObjectTag::Kind::Null) return;
    if (tag.className != CNote::kClassName)
        throw ArchiveError(ArchiveError::Kind::UnexpectedFormat, kUnexpectedFileFormat);
    if (tag.kind == ObjectTag::Kind::Stored) return;
    CNote discarded;
    discarded.Serialize(archive);
}

// The first note of the record in list order.
CNote* firstOf(const std::vector<std::unique_ptr<CNote>>& notes, std::int32_t recordNumber) {
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const auto& note) {
        return note->GetRecordNumber() == recordNumber;
    });
    return found == notes.end() ? nullptr : found->get();
}

}  // namespace

CNote* CNoteList::FindNote(std::int32_t recordNumber) {
    return firstOf(notes_, recordNumber);
}

const CNote* CNoteList::FindNote(std::int32_t recordNumber) const {
    return firstOf(notes_, recordNumber);
}

CNote& CNoteList::SetNote(std::int32_t recordNumber, std::string text, std::int32_t value) {
    if (CNote* note = FindNote(recordNumber)) {
        note->SetText(std::move(text));
        note->SetValue(value);
        return *note;
    }
    notes_.push_back(std::make_unique<CNote>(recordNumber, std::move(text), value));
    return *notes_.back();
}

void CNoteList::RemoveNotes(std::int32_t recordNumber) {
    std::erase_if(notes_,
                  [&](const auto& note) { return note->GetRecordNumber() == recordNumber; });
}

void CNoteList::RemoveAllNotes() {
    notes_.clear();
}

void CNoteList::RenumberNotes(const std::function<std::int32_t(std::int32_t)>& newNumber) {
    std::vector<std::unique_ptr<CNote>> renumbered;
    renumbered.reserve(notes_.size());
    for (auto& note : notes_) {
        const std::int32_t record = newNumber(note->GetRecordNumber());
        if (record == 0) continue;
        if (CNote* there = firstOf(renumbered, record)) {
            there->SetText(there->GetText() + kJoinedNotesSeparator + note->GetText());
            continue;
        }
        note->SetRecordNumber(record);
        renumbered.push_back(std::move(note));
    }
    notes_ = std::move(renumbered);
}

void CNoteList::Serialize(ArchiveWriter& archive) const {
    archive.writeCount(static_cast<std::uint32_t>(notes_.size()));
    for (const auto& note : notes_) {
        archive.writeNewObject(CNote::kClassName, CNote::kSchema);
        note->Serialize(archive);
    }
    for (const auto& note : notes_) note->Serialize(archive);
    CNote().Serialize(archive);
}

// The count of the first copy is not trusted: nothing is reserved by it, and every
// reference consumes bytes, so a count larger than the file fails at its end.
void CNoteList::Serialize(ArchiveReader& archive) {
    RemoveAllNotes();
    archive.addKnownClass(CNote::kClassName, CNote::kSchema);
    const std::uint32_t count = archive.readCount();
    for (std::uint32_t i = 0; i < count; ++i) readFirstCopyNote(archive);

    std::vector<std::unique_ptr<CNote>> loaded;
    for (;;) {
        auto note = std::make_unique<CNote>();
        note->Serialize(archive);
        if (note->GetRecordNumber() == 0) break;
        loaded.push_back(std::move(note));
    }
    notes_ = std::move(loaded);
}

}  // namespace vantor
