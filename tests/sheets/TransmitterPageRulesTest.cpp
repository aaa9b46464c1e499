/*
 * Checks the rules behind the transmitter page. LoadTransmitterPage turns a Sensor into page
 * values: limits in the units the page shows, the serial split into three parts, a one-based
 * channel and a type text. StoreTransmitterPage writes edited values back into the matching
 * SensorGroup entry, moving channels and adding the entry when needed. Helpers pick the first free
 * channel, recognise and fill alarm presets, rebuild serials, read a type from the serial and step
 * to the next transmitter. Store is always given values that came from Load of the same sensor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/StoredNumber.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "sheets/TransmitterPageRules.h"

namespace vantor {
namespace {

constexpr std::uint32_t kNewSerial = 0x140B1601;  // 20.11.22.1
constexpr std::uint32_t kOldSerial = 0x01063207;  // 1.6.50.7

// Builds a sensor that is not in any list, always named "Cold room". A channel of -1, the default,
// is what these tests treat as no channel allocated, and newStyle chooses how the serial is split.
Sensor transmitter(std::uint32_t serial, int type, int high, int low, int channel = -1,
                   bool newStyle = true) {
    Sensor s;
    s.serialNumber = serial;
    s.type = fromStoredNumber<SensorType>(type);
    s.newStyle = newStyle ? 1 : 0;
    s.highLimit = high;
    s.lowLimit = low;
    s.channelNumber = channel;
    s.name = "Cold room";
    return s;
}

// Appends s to the list and returns the list's own entry, so a test can check what later stores do
// to it.
Sensor* addTo(SensorGroup& list, Sensor s) {
    // Read before the move, because s is left moved-from once Add takes it.
    const int channel = s.channelNumber;
    Sensor* added = list.Add(std::make_unique<Sensor>(std::move(s)));
    added->channelNumber = channel;  // the copy rule leaves the channel out
    return added;
}

// Limits come back in the units the page shows. Tenths of a degree become whole degrees by
// truncation, so 80 gives 8 and -155 gives -15. A PT100 divides hundredths by ten and turns
// decimal mode on. Counters pass through unchanged. A door type is pulled into 0..60 with its high
// above its low, so 70/65 shows as 60/50 and -2/5 as 10/5.
TEST(TransmitterPageRules, LoadShowsLimitsInTheUnitsOfThePage) {
    const struct {
        int type;
        int high, low;
        AlarmLimits shown;
        bool decimalMode;
        int scaleTop, scaleBottom;
    } cases[] = {
        {1, 80, 0, {8, 0}, false, 91, -56},                 // tenths of a degree stored
        {1, -155, -300, {-15, -30}, false, 91, -56},        // truncated towards zero
        {15, 2500, -1000, {250, -100}, true, 3250, -2000},  // PT100: hundredths stored, tenths
                                                            // shown
        {13, 500, 10, {500, 10}, false, 100, 0},            // a counter stores whole counts
        {14, 100, -5, {60, 0}, false, 60, 0},               // a door opens within 0..60
        {14, 70, 65, {60, 50}, false, 60, 0},
        {14, -2, 5, {10, 5}, false, 60, 0},
    };
    SensorGroup list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const TransmitterPageValues v =
            LoadTransmitterPage(transmitter(kNewSerial, c.type, c.high, c.low), list);
        EXPECT_EQ(v.limits, c.shown);
        EXPECT_EQ(v.decimalMode, c.decimalMode);
        EXPECT_EQ(v.scaleTop, c.scaleTop);
        EXPECT_EQ(v.scaleBottom, c.scaleBottom);
    }
}

// New style takes the top three bytes of kNewSerial (20, 11, 22) and old style the lower three of
// kOldSerial (6, 50, 7). A sensor with kHandAddedSerial and type 0 shows 10.10.10 and is offered a
// serial change, which a real serial is not.
TEST(TransmitterPageRules, LoadSplitsTheSerialNumberByStyleAndNamesTheType) {
    SensorGroup list;
    const TransmitterPageValues fresh =
        LoadTransmitterPage(transmitter(kNewSerial, 1, 80, 0), list);
    EXPECT_EQ(fresh.serialParts, (std::array<int, 3>{20, 11, 22}));
    EXPECT_EQ(fresh.typeText, "Type: Internal -40/+50C");
    EXPECT_FALSE(fresh.serialChangeOffered);

    const TransmitterPageValues old =
        LoadTransmitterPage(transmitter(kOldSerial, 9, 80, 0, -1, false), list);
    EXPECT_EQ(old.serialParts, (std::array<int, 3>{6, 50, 7}));
    EXPECT_FALSE(old.newStyle);

    const TransmitterPageValues byHand =
        LoadTransmitterPage(transmitter(kHandAddedSerial, 0, 500, 0), list);
    EXPECT_TRUE(byHand.serialChangeOffered);
    EXPECT_EQ(byHand.serialParts, (std::array<int, 3>{10, 10, 10}));
}

// Channels are stored from 0 but shown from 1. With 0, 1 and 3 taken, the first free channel is 2,
// so a sensor at -1 shows 3 and one stored at 7 shows 8. An empty list gives 0.
TEST(TransmitterPageRules, ATransmitterWithoutChannelIsOfferedTheFirstFreeOne) {
    SensorGroup list;
    EXPECT_EQ(FirstFreeChannel(list), 0);
    for (int channel : {0, 1, 3})
        addTo(list, transmitter(kNewSerial + 0x100 * channel, 1, 80, 0, channel));
    EXPECT_EQ(FirstFreeChannel(list), 2);
    EXPECT_EQ(LoadTransmitterPage(transmitter(kOldSerial, 9, 80, 0, -1, false), list).channelShown,
              3);
    EXPECT_EQ(LoadTransmitterPage(transmitter(kOldSerial, 9, 80, 0, 7, false), list).channelShown,
              8);
}

// RecognisePreset works on shown values. 80/0 and 70/10 appear as 8/0 and 7/1 and both count as
// Chilled. 6/1 is Special and -15/-30 is Frozen. 91/-56, the full scale of type 1, is no preset.
TEST(TransmitterPageRules, ReopenedLimitsShowTheirPreset) {
    const struct {
        int high, low;
        AlarmPreset preset;
    } cases[] = {
        {80, 0, AlarmPreset::Chilled},  {70, 10, AlarmPreset::Chilled},
        {60, 10, AlarmPreset::Special}, {-150, -300, AlarmPreset::Frozen},
        {910, -560, AlarmPreset::None},
    };
    SensorGroup list;
    for (const auto& c : cases) {
        const TransmitterPageValues v =
            LoadTransmitterPage(transmitter(kNewSerial, 1, c.high, c.low), list);
        EXPECT_EQ(RecognisePreset(v.limits, v.decimalMode, v.scaleTop, v.scaleBottom), c.preset)
            << c.high << "/" << c.low;
    }
}

// PresetLimits fills Frozen in page units, and StoreTransmitterPage scales it back for each type,
// so one preset lands as three different stored pairs.
TEST(TransmitterPageRules, FrozenIsStoredInTheTransmittersUnits) {
    const struct {
        int type;
        int high, low;
    } cases[] = {
        {15, -1500, -3000},  // PT100: -15.0 and -30.0 in hundredths
        {3, -150, -300},     // a temperature in tenths
        {13, -15, -30},      // a counter in whole counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SensorGroup list;
        Sensor* t = addTo(list, transmitter(kNewSerial, c.type, 0, 0, 0));
        TransmitterPageValues v = LoadTransmitterPage(*t, list);
        v.limits =
            PresetLimits(AlarmPreset::Frozen, v.decimalMode, v.scaleTop, v.scaleBottom, v.limits);
        Sensor& stored = StoreTransmitterPage(v, *t, list);
        // Store returns the list entry it wrote, here the very sensor it was given.
        EXPECT_EQ(&stored, t);
        EXPECT_EQ(t->highLimit, c.high);
        EXPECT_EQ(t->lowLimit, c.low);
    }
}

// A delay of 0 minutes is raised to 1 while 240 is kept. The description, critical flag and zone
// choice land in name, criticalAlarm and zone, and the serial stays as it was.
TEST(TransmitterPageRules, StoreKeepsADelayOfAtLeastAMinuteAndTheEditedTexts) {
    SensorGroup list;
    Sensor* t = addTo(list, transmitter(kNewSerial, 1, 80, 0, 0));
    TransmitterPageValues v = LoadTransmitterPage(*t, list);
    v.delayMinutes = 0;
    v.description = "Freezer 2";
    v.critical = true;
    v.zoneChoice = 4;
    StoreTransmitterPage(v, *t, list);
    EXPECT_EQ(t->alarmDelay, 1);
    EXPECT_EQ(t->name, "Freezer 2");
    EXPECT_EQ(t->criticalAlarm, 1);
    EXPECT_EQ(t->zone, 4);
    EXPECT_EQ(t->serialNumber, kNewSerial);
    v.delayMinutes = 240;
    StoreTransmitterPage(v, *t, list);
    EXPECT_EQ(t->alarmDelay, 240);
}

// Moving to a taken channel swaps the two. a, at 5, picks shown 3, which is channel 2, so b gives
// up 2 and takes 5, while c stays at 7.
TEST(TransmitterPageRules, ChangingTheChannelSwapsWithItsHolder) {
    SensorGroup list;
    Sensor* a = addTo(list, transmitter(kNewSerial, 1, 80, 0, 5));
    Sensor* b = addTo(list, transmitter(kNewSerial + 0x100, 1, 80, 0, 2));
    Sensor* c = addTo(list, transmitter(kNewSerial + 0x200, 1, 80, 0, 7));
    TransmitterPageValues v = LoadTransmitterPage(*a, list);
    v.channelShown = 3;  // channel 2, held by b
    StoreTransmitterPage(v, *a, list);
    EXPECT_EQ(a->channelNumber, 2);
    EXPECT_EQ(b->channelNumber, 5);
    EXPECT_EQ(c->channelNumber, 7);

    // Onto a free channel nobody else moves.
    v = LoadTransmitterPage(*a, list);
    // Shown 10 is channel 9, which nobody holds.
    v.channelShown = 10;
    StoreTransmitterPage(v, *a, list);
    EXPECT_EQ(a->channelNumber, 9);
    EXPECT_EQ(b->channelNumber, 5);
    EXPECT_EQ(c->channelNumber, 7);
}

TEST(TransmitterPageRules, DontUseThisSensorRemovesTheChannel) {
    SensorGroup list;
    Sensor* a = addTo(list, transmitter(kNewSerial, 1, 80, 0, 3));
    Sensor* b = addTo(list, transmitter(kNewSerial + 0x100, 1, 80, 0, 0));
    TransmitterPageValues v = LoadTransmitterPage(*a, list);
    // Zone choice 0 leaves the sensor with channel -1 and zone 0, and the other sensor keeps its
    // channel.
    v.zoneChoice = 0;
    v.channelShown = 1;  // a channel typed as well changes nothing
    StoreTransmitterPage(v, *a, list);
    EXPECT_EQ(a->channelNumber, -1);
    EXPECT_EQ(a->zone, 0);
    EXPECT_EQ(b->channelNumber, 0);
}

TEST(TransmitterPageRules, AnUnallocatedTransmitterTakesTheChannelOffered) {
    SensorGroup list;
    addTo(list, transmitter(kNewSerial + 0x100, 1, 80, 0, 0));
    Sensor* t = addTo(list, transmitter(kNewSerial, 1, 80, 0, -1));
    // Load offers a sensor at -1 the first free channel (1, shown as 2), and storing the values
    // unedited gives it that channel.
    StoreTransmitterPage(LoadTransmitterPage(*t, list), *t, list);
    EXPECT_EQ(t->channelNumber, 1);
}

// A sensor missing from the list is matched by serial and, when none matches, appended. The
// channel it picks (0) is taken from its holder, which gets the sensor's own channel 4 in return.
TEST(TransmitterPageRules, ATransmitterMissingFromTheListIsAddedByItsSerial) {
    SensorGroup list;
    Sensor* holder = addTo(list, transmitter(kNewSerial + 0x100, 1, 80, 0, 0));
    Sensor outside = transmitter(kNewSerial, 1, 80, 0, 4);
    TransmitterPageValues v = LoadTransmitterPage(outside, list);
    v.description = "Dairy";
    v.channelShown = 1;
    Sensor& entry = StoreTransmitterPage(v, outside, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(&entry, &list.at(1));
    EXPECT_EQ(entry.serialNumber, kNewSerial);
    EXPECT_EQ(entry.name, "Dairy");
    EXPECT_EQ(entry.channelNumber, 0);
    EXPECT_EQ(holder->channelNumber, 4);

    // Stored again, the same entry takes the values: nothing is added.
    v.description = "Dairy 2";
    // Found by kNewSerial this time, so the reference returned is the entry added above.
    Sensor& again = StoreTransmitterPage(v, outside, list);
    EXPECT_EQ(&again, &entry);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(entry.name, "Dairy 2");
}

// New style packs the parts into the top three bytes and the type number into the lowest, so
// 199.99.0 with type 15 gives 0xC763000F. Old style gives the same serial for types 9 and 4. Any
// negative part gives 0.
TEST(TransmitterPageRules, SerialPartsRebuildTheSerialNumberByStyle) {
    const struct {
        bool newStyle;
        std::array<int, 3> parts;
        int type;
        std::uint32_t serial;
    } cases[] = {
        {true, {20, 11, 22}, 1, 0x140B1601}, {true, {199, 99, 0}, 15, 0xC763000F},
        {false, {6, 50, 7}, 9, 0x01063207},  {false, {6, 50, 7}, 4, 0x01063207},
        {true, {20, -1, 22}, 1, 0},          {false, {-6, 50, 7}, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RebuildSerial(c.newStyle, c.parts, fromStoredNumber<SensorType>(c.type)),
                  c.serial)
            << c.parts[0] << "." << c.parts[1] << "." << c.parts[2];
}

// A first part of 0 or 1 names an input type: new style maps them to types 0 and 1, old style to 0
// and 8. A first part of 2 or more gives no type.
TEST(TransmitterPageRules, AFirstSerialPartBelowTwoGivesTheType) {
    const struct {
        bool newStyle;
        std::array<int, 3> parts;
        std::optional<int> type;
    } cases[] = {
        {true, {0, 11, 22}, 0},
        {true, {1, 11, 22}, 1},  // input flags: none, the internal sensor
        {false, {0, 11, 22}, 0},
        {false, {1, 11, 22}, 8},  // kinds 0 and 1 of an old-style message
        {true, {2, 11, 22}, std::nullopt},
        {false, {6, 30, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<SensorType> type = TypeFromSerialParts(c.newStyle, c.parts);
        ASSERT_EQ(type.has_value(), c.type.has_value()) << c.parts[0];
        if (type) {
            EXPECT_EQ(storedNumber(*type), *c.type) << c.parts[0];
        }
    }
}

TEST(TransmitterPageRules, OnlyATransmitterWithoutTypeIsAskedForOne) {
    SensorGroup list;
    const Sensor byHand = transmitter(kHandAddedSerial, 0, 500, 0);
    TransmitterPageValues v = LoadTransmitterPage(byHand, list);
    EXPECT_TRUE(TypeQuestionNeeded(v, byHand));
    v.serialParts[0] = 1;  // the serial names the type
    EXPECT_FALSE(TypeQuestionNeeded(v, byHand));
    const Sensor typed = transmitter(kNewSerial, 3, 80, 0);
    EXPECT_FALSE(TypeQuestionNeeded(LoadTransmitterPage(typed, list), typed));
}

// Setting the first part to 1 and taking the type from it stores both: type InternalMinus40 and
// serial 0x010B1601, whose top byte is now 1 and whose lowest byte is the new type number 1.
TEST(TransmitterPageRules, ATypeGivenByTheSerialIsStoredWithIt) {
    SensorGroup list;
    Sensor* t = addTo(list, transmitter(kNewSerial, 3, 80, 0, 0));
    TransmitterPageValues v = LoadTransmitterPage(*t, list);
    v.serialParts = {1, 11, 22};
    v.sensorType = *TypeFromSerialParts(v.newStyle, v.serialParts);
    StoreTransmitterPage(v, *t, list);
    EXPECT_EQ(t->type, SensorType::InternalMinus40);
    EXPECT_EQ(t->serialNumber, 0x010B1601u);
}

// Walks the list in order and wraps from the last entry to the first. From nullptr it starts at
// the first entry, or gives nullptr on an empty list.
TEST(TransmitterPageRules, DoneMovesToTheNextTransmitterOrBackToTheFirst) {
    SensorGroup list;
    EXPECT_EQ(NextTransmitter(list, nullptr), nullptr);
    Sensor* a = addTo(list, transmitter(kNewSerial, 1, 80, 0, 0));
    Sensor* b = addTo(list, transmitter(kNewSerial + 0x100, 1, 80, 0, 1));
    EXPECT_EQ(NextTransmitter(list, a), b);
    EXPECT_EQ(NextTransmitter(list, b), a);
    EXPECT_EQ(NextTransmitter(list, nullptr), a);
}

}  // namespace
}  // namespace vantor
