#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/ConnectionKind.h"

namespace vantor {

class Logger;
class LoggerGroup;
class User;

// The "Collection Units" dialog without its window: the list's lines, adding,
// updating and deleting units, and what OK decides. The dialog of a read and the
// "Modify &List" command both go by these rules.

// The lowest CU code this program reads; older units need the older programs.
inline constexpr int kLowestReadableCuCode = 1000;
inline constexpr int kHighestCuCode = 19999;
inline constexpr int kReadPartMin = 1;
inline constexpr int kReadPartMax = 99999;

// What the user changed in the dialog since it opened (or since OK last kept it open).
enum ConnectionChange : int {
    kConnectionChoiceChanged = 1,  // the connection radios
    kUnitDetailsChanged = 2,       // the serial number, the phone number or the port name
};

// The values the dialog edits.
struct UnitFields {
    int serialNumber = 0;
    ConnectionKind connection = ConnectionKind::Cable;
    std::string phone;
    std::string port;

    friend bool operator==(const UnitFields&, const UnitFields&) = default;
};

// One line of the unit list: "%4d:  ", the project padded to 25 characters, then the
// phone number of a modem unit or the port name of a unit on an additional port.
std::string UnitListLine(const Logger& unit);

// The fields a unit of the list fills in when it is chosen.
UnitFields FieldsOf(const Logger& unit);

// The connection the dialog shows for a unit that is to be read: the unit's own
// choice of the additional port stands; anything else starts as the cable, and the
// link is found out (cable or radio) or offered (modem) from there.
ConnectionKind ShownConnection(ConnectionKind stored);

// "&Add / Update Unit": the unit with the fields' code takes the phone number, port
// name and connection; a new one is added with the project name "NewCU".
Logger* AddOrUpdateUnit(LoggerGroup& units, const UnitFields& fields);

// "&Delete Unit from List": refuses (and tells why) to delete the only unit. True
// when the unit was removed.
bool DeleteUnit(LoggerGroup& units, int serialNumber, User& user);

// The "Modem connection" dialog's answer.
struct ModemChoice {
    bool useModem = true;
    bool alwaysModem = false;  // "Always use the modem (don't ask this again)"
};

// What OK needs besides the fields: the list, the person at the PC, the run's
// "Always Modem" value and the "Modem connection" dialog (nothing when cancelled).
struct ConnectionOkContext {
    LoggerGroup& units;
    User& user;
    int& alwaysModem;
    std::function<std::optional<ModemChoice>()> askModem;
};

// What OK decided.
struct ConnectionDecision {
    bool close = false;  // false: the dialog stays open
    // The connection this contact uses.
    ConnectionKind connection = ConnectionKind::Cable;
    // The choice holds for this contact only: the list keeps the unit's connection.
    bool temporary = false;
    bool listSaved = false;  // the list took the fields and its file was written
};

// OK of the dialog: the code check (below 1000 refused, the dialog stays), the
// questions about updating the list or the communication method, the warning for a
// unit whose modem or network adaptor must be unplugged for the cable, the modem
// question for a modem unit left as it was, and the list updated, told and saved.
ConnectionDecision DecideConnectionOk(const UnitFields& fields, int changes,
                                      const ConnectionOkContext& context);

// The application's read-part values: "Read Part Only" and "Read x Readings".
struct ReadPart {
    bool only = false;
    int readings = 100;
};

// What a read's unit takes on OK: the code, the phone number, the port name and the
// connection of this contact. The list and the CU contacted last are the caller's.
void StoreConnection(Logger& unit, const UnitFields& fields, const ConnectionDecision& decision);

}  // namespace vantor
