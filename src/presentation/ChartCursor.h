#pragma once

#include "model/Logdata.h"

namespace vantor {

// The graph borrows the document's one read cursor while it walks the records and
// puts it back on the record it found it on.
class CursorKeeper {
public:
    explicit CursorKeeper(Logdata& doc) : doc_(doc), record_(doc.cursorRecord) {}
    ~CursorKeeper() { doc_.SeekRecord(record_); }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    Logdata& doc_;
    int record_;
};

}  // namespace vantor
