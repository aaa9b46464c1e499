#pragma once

namespace vantor {

// How the PC reaches a collection unit. A unit's connection (the unit record, the unit
// list) and the link kind of a conversation ("COM type") share these numbers.
enum class ConnectionKind : int {
    Unknown = -1,  // not yet found out
    Cable = 0,
    Radio = 1,
    Modem = 2,
    Network = 3,  // an additional COM port that stands for a network adaptor
};

}  // namespace vantor
