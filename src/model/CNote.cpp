/*
 * Reads and writes a note as its record number, text and value; the reader takes the fields in the
 * writer's order.
 */
#include "model/CNote.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

namespace vantor {

void CNote::Serialize(ArchiveWriter& archive) const {
    archive.writeLong(recordNumber_);
    archive.writeText(text_);
    archive.writeLong(value_);
}

void CNote::Serialize(ArchiveReader& archive) {
    recordNumber_ = archive.readLong();
    text_ = archive.readText();
    value_ = archive.readLong();
}

}  // namespace vantor
