/*
 * Holds the compile-time table that lists each scalar and text field of the unit descriptor, in
 * order. Each entry gives the field's default and, for stored fields, its unit-record encoding,
 * its run and the first record version that holds it. The helpers number, text and time build the
 * entries from a member pointer and a default. A static_assert checks that the stored fields keep
 * the record's order, and unitFields hands the table out as a span.
 */
#include "model/UnitField.h"

#include <array>
#include <type_traits>

namespace vantor {

namespace {

constexpr int kFirstVersionWithPrefix = 3;
constexpr int kFirstVersionWithAlarmChannel = 4;
constexpr int kFirstVersionWithCallNumber = 5;
// Version 7 replaced the old connection word by these fields, with the sensor list.
constexpr int kFirstVersionWithSetupWords = Logger::kRecordVersion;

using E = UnitEncoding;
using R = UnitRun;

// The member's type is that of its default: int, or the enumeration it holds.
template <class T>
constexpr UnitField number(const char* name, std::type_identity_t<T> Logger::*member, T byDefault,
                           E encoding = E::None, R run = R::None, int since = 1) {
    // type_identity_t keeps the member pointer from taking part in deduction, so T comes from the
    // default alone. UnitType::XB yields UnitMember<UnitType>, 0 yields UnitMember<int>, and the
    // member pointer must then have that type.
    return {name, UnitMember<T>{member, byDefault}, encoding, run, since};
}

constexpr UnitField text(const char* name, std::string Logger::*member, const char* byDefault,
                         int since = 1) {
    // The default stays a const char* because a std::string cannot outlive constant evaluation
    // inside this constexpr table.
    return {name, UnitMember<std::string, const char*>{member, byDefault}, E::Text, R::First,
            since};
}

constexpr UnitField time(const char* name, Time Logger::*member) {
    // Times are never stored in the record, so they get no encoding and no run, and they default
    // to 0.
    return {name, UnitMember<Time>{member, 0}};
}

// FIELD(interval) expands to "interval", &Logger::interval, which fills the first two parameters
// of each helper.
#define FIELD(m) #m, &Logger::m

constexpr std::array kFields = {
    // the first run: identity, interval and texts
    number(FIELD(unitType), UnitType::XB, E::Word, R::First),
    number(FIELD(serialNumber), 0, E::Word, R::First),
    number(FIELD(serialPrefix), 0, E::Prefix, R::First, kFirstVersionWithPrefix),
    number(FIELD(lastAlarmChannel), 1, E::LowByte, R::First, kFirstVersionWithAlarmChannel),
    number(FIELD(interval), 60, E::Word, R::First),
    number(FIELD(modeFlag), 0, E::Word, R::First),
    number(FIELD(showLimits), 1, E::Word, R::First),
    number(FIELD(xbSetupBits), 0, E::LowByte, R::First),
    text(FIELD(projectName), "Project"),
    text(FIELD(operatorName), "Operator"),
    text(FIELD(unitPhone), "?"),
    text(FIELD(serviceNumber), "?"),
    text(FIELD(modemInit), "ATX2V1E0S0=2&W0Z0"),
    text(FIELD(extraPort), ""),
    text(FIELD(callNumber), "?", kFirstVersionWithCallNumber),
    // the second run: the set-up values
    number(FIELD(simulationMode), 0, E::Word, R::Second),
    number(FIELD(answerRings), 0, E::Word, R::Second),
    number(FIELD(asciiOutput), 0, E::Word, R::Second),
    number(FIELD(connection), ConnectionKind::Cable, E::SignedWord, R::Second),
    number(FIELD(beepOnAlarm), 0, E::Word, R::Second),
    number(FIELD(callHour), 0, E::LowByte, R::Second),
    number(FIELD(printHours), 0, E::Word, R::Second),
    number(FIELD(callMode), 0, E::Word, R::Second, kFirstVersionWithSetupWords),
    number(FIELD(plainModem), 0, E::Word, R::Second, kFirstVersionWithSetupWords),
    number(FIELD(cuModel), CuModel::Standard, E::Word, R::Second, kFirstVersionWithSetupWords),
    number(FIELD(xbSetupFlag), 0, E::Word, R::Second, kFirstVersionWithSetupWords),
    // not in the unit record
    number(FIELD(live), 0),
    number(FIELD(loadedVersion), 0),
    number(FIELD(startDelay), 0),
    number(FIELD(modelByte), 0),
    number(FIELD(keepOldData), 0),
    number(FIELD(printoutOption), 0),
    number(FIELD(statusBit0), 0),
    time(FIELD(setupTime)),
    number(FIELD(baudRate), 9600),
    number(FIELD(oversightService), 0),
    number(FIELD(oldCalibration), 0),
    number(FIELD(timerEvent), 0),
    number(FIELD(alarmToSend), 0),
};

#undef FIELD

// A field is stored exactly when it lies in a run, the first run comes first, and
// only numbers are stored as words and texts as strings.
constexpr bool runsAreWellFormed() {
    R previous = R::First;
    for (const UnitField& f : kFields) {
        // A field must have both an encoding and a run, or neither. number(FIELD(live), 0) has
        // None for both and passes.
        if ((f.encoding == E::None) != (f.run == R::None)) return false;
        if (std::holds_alternative<UnitMember<Time>>(f.value) && f.encoding != E::None)
            return false;
        const bool isText = std::holds_alternative<UnitMember<std::string, const char*>>(f.value);
        if (isText != (f.encoding == E::Text)) return false;
        if (f.run == R::None) continue;
        // Runs are compared in enumerator order, so stored fields may move from First to Second
        // but never back. previous starts at First, so a Second field may come first.
        if (f.run < previous) return false;
        previous = f.run;
    }
    return true;
}
// Any entry added out of order, or with a mismatched encoding, stops the build here.
static_assert(runsAreWellFormed(), "the unit fields are not in the record's order");

}  // namespace

// The span refers to static storage, so it stays valid for the whole program.
std::span<const UnitField> unitFields() {
    return kFields;
}

}  // namespace vantor
