#pragma once

namespace vantor {

// What changed in a document besides what its views are told by hints: the state the
// enabling of the window's commands reads.
enum class DocumentChange {
    Modified,      // the modified flag changed
    ShownRecords,  // a view moved the shown window or the listed records of its own accord
    UnsavedData,   // the recording came to hold data in no file, or its data was saved
};

}  // namespace vantor
