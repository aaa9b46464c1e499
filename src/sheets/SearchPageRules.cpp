/*
 * Gives the transmitter search page its sort order, its row filter, renumbering and the handover
 * of channel allocation. Every comparison reduces to -1, 0 or 1 through sign, so
 * CompareTransmitters can simply negate the result for a descending order. RenumberTransmitters
 * clears every allocation in the list before handing out consecutive channels, capped by
 * RenumberLimit. TakeAllocationFromUnit and GiveAllocationToUnit delegate to Logger; the former
 * also restores the current transmitter's channel after the list is updated.
 */
#include "sheets/SearchPageRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {

namespace {

// Transmitters with serial byte a of 100 or more send 16-bit readings.
constexpr int kFirstWideSerialByte = 100;

// The same value as kHandAddedSerial, which the transmitter page uses to offer a serial change.
constexpr std::uint32_t kHandEnteredSerial = 0x0A0A0A01;  // 10.10.10.1
constexpr int kHandEnteredHigh = 500;

int sign(long long difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Compares byte by byte after lowering each character. On an equal prefix the shorter text comes
// first, so "ab" sorts before "ABC".
int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char keeps bytes above 127, such as Latin-1 letters, in the range
        // std::tolower accepts.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

// This is the only test that decides whether a value text is taken as a number.
bool endsInDigit(std::string_view text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back())) != 0;
}

// Allocated channels sort before unallocated ones, and two unallocated transmitters compare equal.
int compareChannels(const Sensor& a, const Sensor& b) {
    const bool aHas = a.channelNumber >= 0;
    const bool bHas = b.channelNumber >= 0;
    if (aHas != bHas) return aHas ? -1 : 1;
    return aHas ? sign(a.channelNumber - b.channelNumber) : 0;
}

bool isCollectionUnit(const Logger& unit) {
    return unit.unitType == UnitType::CollectionUnit;
}

}  // namespace

// "12.5" against "-3" gives 1 by value, and "abc" against "5" gives 1 because the number comes
// first. A text like "T1" ends in a digit, but strtod reads it as 0.
int CompareValueTexts(std::string_view a, std::string_view b) {
    const bool aNumber = endsInDigit(a);
    const bool bNumber = endsInDigit(b);
    if (aNumber && bNumber) {
        // Each view is copied into a std::string because a string_view need not be
        // null-terminated.
        const double x = std::strtod(std::string(a).c_str(), nullptr);
        const double y = std::strtod(std::string(b).c_str(), nullptr);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (aNumber != bNumber) return aNumber ? -1 : 1;
    return compareIgnoringCase(a, b);
}

// An unknown column gives 0 for every pair, so the sort order is left to the sort itself.
int CompareTransmitters(Sensor& a, Sensor& b, int column, bool descending) {
    int result = 0;
    switch (column) {
        case kZoneColumn:
            result = sign(a.zone - b.zone);
            break;
        case kChannelColumn:
            result = compareChannels(a, b);
            break;
        case kSerialColumn:
            result = compareIgnoringCase(a.SerialText(), b.SerialText());
            break;
        case kTypeColumn:
            result = compareIgnoringCase(a.LongTypeName(), b.LongTypeName());
            break;
        case kValueColumn:
            result = CompareValueTexts(a.CurrentValueText(), b.CurrentValueText());
            break;
        // Limits are compared as text, so "100" sorts before "50".
        case kHighColumn:
            result = compareIgnoringCase(a.HighLimitText(), b.HighLimitText());
            break;
        case kLowColumn:
            result = compareIgnoringCase(a.LowLimitText(), b.LowLimitText());
            break;
        case kDelayColumn:
            result = sign(a.alarmDelay - b.alarmDelay);
            break;
        case kDescriptionColumn:
            result = compareIgnoringCase(a.name, b.name);
            break;
        default:
            break;
    }
    return descending ? -result : result;
}

bool TransmitterShown(const Sensor& transmitter, const Logger& unit) {
    if (transmitter.serialByteA() == 0 && transmitter.serialByteB() == 0) return false;
    // A unit that is not a collection unit shows every transmitter that has a nonzero a or b byte.
    const bool standardCu = isCollectionUnit(unit) && unit.cuModel != CuModel::Series100;
    return !(standardCu && transmitter.serialByteA() >= kFirstWideSerialByte);
}

// For example, a chosen 40 becomes CuChannelSlots(model) on a collection unit whenever that value
// is smaller; other units keep 40.
int RenumberLimit(const Logger& unit, int chosen) {
    return isCollectionUnit(unit) ? std::min(chosen, CuChannelSlots(unit.cuModel)) : chosen;
}

int RenumberPreset(const Logger& unit, int rows) {
    return RenumberLimit(unit, rows);
}

void RenumberTransmitters(SensorGroup& list, const std::vector<Sensor*>& rows, const Logger& unit,
                          int chosen) {
    // Clearing first leaves every transmitter that is not in rows, or is past the limit, with no
    // channel.
    list.UnallocateAll();
    const int limit = RenumberLimit(unit, chosen);
    int channel = 0;
    for (Sensor* row : rows) {
        // Once the limit is reached, the remaining rows keep the unallocated state set above.
        if (channel >= limit) break;
        row->channelNumber = channel++;
        if (row->zone <= 0) row->zone = 1;
    }
}

void TakeAllocationFromUnit(SensorGroup& list, const Logger& unit, const Sensor* current) {
    const bool hasCurrent = current != nullptr;
    // The serial and channel are copied before the update, so the restored values are those from
    // before it.
    const std::uint32_t serial = hasCurrent ? current->serialNumber : 0;
    const int channel = hasCurrent ? current->channelNumber : -1;
    unit.UpdateTransmitterList(list);
    if (!hasCurrent) return;
    // When no entry has the saved serial, nothing is restored.
    if (Sensor* entry = list.FindSerial(serial)) entry->channelNumber = channel;
}

void GiveAllocationToUnit(Logger& unit, const SensorGroup& list) {
    unit.BuildChannels(list);
}

// Each call makes a new sensor owned by the caller.
std::unique_ptr<Sensor> NewHandEnteredTransmitter() {
    return std::make_unique<Sensor>(nullptr, -1, kHandEnteredSerial, SensorType::NotUsed,
                                    kHandEnteredHigh, 0, 0);
}

}  // namespace vantor
