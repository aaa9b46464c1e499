/*
 * Translates how a device conversation ended into the string-table number of the text shown for
 * it, one case per result, so a caller can look up a single message for each outcome.
 */
#include "comms/CommResult.h"

#include "base/StringId.h"

namespace vantor {

int messageIdOf(CommResult result) {
    switch (result) {
        case CommResult::CorruptedData:
            return str::CorruptedData;
        case CommResult::DataBlock:
            return str::DataBlockError;
        case CommResult::MissingBlocks:
            return str::MissingBlocks;
        case CommResult::IncorrectBlockNumber:
            return str::IncorrectBlockNumber;
        case CommResult::IncorrectDataSize:
            return str::IncorrectDataSize;
        case CommResult::TimedOut:
        // A timeout is told in the same words as a unit that never answered: both give the "No
        // response" text.
        case CommResult::NoResponse:
            return str::NoResponse;
        case CommResult::BadResponse:
            return str::BadResponse;
        case CommResult::NoGood:
            return str::NoGood;
        // A cancel ends the conversation; that is what the user is told.
        case CommResult::Cancelled:
        case CommResult::ConnectionAbandoned:
            return str::ConnectionAbandoned;
        case CommResult::LineSettingsRefused:
            return str::SetCommStateError;
        case CommResult::ModemNotInitialised:
            return str::ModemNotInitialised;
        case CommResult::Failed:
            return str::Error;
        // Success, the two non-error ends and the results told where they arise, with their own
        // details, all give 0: no table text applies.
        case CommResult::Ok:
        case CommResult::UpgradeRequested:
        case CommResult::UploadEnded:
        case CommResult::PortUnavailable:
        case CommResult::CallFailed:
        case CommResult::UnitNotFound:
            return 0;
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer; it
    // gets 0 like a result without text.
    return 0;
}

}  // namespace vantor
