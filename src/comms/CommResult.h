#pragma once

namespace vantor {

// How an operation of a device conversation ended. Every operation of the port
// session and of the device backends gives one of these; the ones that are told to
// the user map to the number of their text in the string table.
enum class CommResult {
    Ok,
    Cancelled,             // the user cancelled (the session's cancel code)
    UpgradeRequested,      // not an error: the user chose to upgrade the unit's program
    UploadEnded,           // not an error: the unit wants no more blocks
    TimedOut,              // nothing arrived in the time given
    CorruptedData,         // "corrupted data"
    DataBlock,             // "Data Block error"
    MissingBlocks,         // "Missing blocks"
    IncorrectBlockNumber,  // "Incorrect block number"
    IncorrectDataSize,     // "Incorrect data size"
    NoResponse,            // "No response"
    BadResponse,           // "bad response"
    NoGood,                // "No good"
    ConnectionAbandoned,   // "Connection abandoned": a conversation ended by a cancel
    PortUnavailable,       // the port could not be opened (told with its reason)
    LineSettingsRefused,   // the port refused the line settings ("SetCommState Error")
    ModemNotInitialised,   // "Modem  could not be Initialised"
    CallFailed,            // the modem did not connect (its own answer is told)
    UnitNotFound,          // no unit answered on the port
    Failed,                // "Error": no more precise cause
};

// The string-table number of the text that tells a result; 0 for a result that is no
// error or has no text of its own (it is told where it arises, with its details).
int messageIdOf(CommResult result);

// A result that comes with a byte: the byte (0..255) when the result is Ok.
struct ByteResult {
    CommResult result = CommResult::TimedOut;
    int value = -1;

    bool ok() const { return result == CommResult::Ok; }
    // A byte arrived and it is `b`.
    bool is(int b) const { return ok() && value == b; }
    friend bool operator==(const ByteResult&, const ByteResult&) = default;
};

// A result that comes with a block number: the block received, or the block to send
// next.
struct BlockResult {
    CommResult result = CommResult::Ok;
    int number = 0;

    bool ok() const { return result == CommResult::Ok; }
    friend bool operator==(const BlockResult&, const BlockResult&) = default;
};

}  // namespace vantor
