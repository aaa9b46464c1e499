/*
 * Tests the search page's rules for the transmitter list. They cover how value texts and each
 * column compare for sorting, which transmitters a unit shows, and how renumbering hands out
 * channels. They also cover how allocation moves between a SensorGroup and a Logger in each
 * direction. Throughout, a channel number of -1 marks an unallocated transmitter, and the helpers
 * build sensors from four serial parts packed by Sensor::PackSerial.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Logger.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "sheets/SearchPageRules.h"

namespace vantor {
namespace {

// Builds a transmitter with no unit, unallocated unless a channel is given.
std::unique_ptr<Sensor> transmitter(int a, int b, int c, int d, int channel = -1,
                                    SensorType type = SensorType::InternalMinus40) {
    return std::make_unique<Sensor>(nullptr, channel, Sensor::PackSerial(a, b, c, d), type, 80, 0,
                                    10);
}

std::unique_ptr<Logger> unitOf(UnitType type, CuModel model = CuModel::Standard) {
    auto unit = std::make_unique<Logger>();
    unit->unitType = type;
    unit->cuModel = model;
    return unit;
}

// Comparison results are checked only by their sign.
int signOf(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

TEST(SearchPageRules, ValueTextsSortNumbersNumericallyAndMarkersLast) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {" 19.0", " 21.5", -1},  // numerically
        {"- 5.0", "  9.0", -1},  // as text the minus would come after the blank
        {"  9.0", " 10.0", -1},  {" 21.5", " 21.5", 0},
        {"100.25", " 99.75", 1}, {" 21.5", " ****", -1},  // a number before any marker
        {" ****", "-40.0", 1},   {" ++++", " 0.0", 1},
        {" ----", " ::::", -1},  // between markers the text decides
        {"Open", "closed", 1},   // ignoring case
        {"open", "OPEN", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(signOf(CompareValueTexts(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        // Each pair is also checked reversed, so the order must be antisymmetric and equal texts
        // must give 0 both ways.
        EXPECT_EQ(signOf(CompareValueTexts(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(SearchPageRules, EachColumnOrdersByItsOwnRule) {
    // Each case makes `a` sort before `b` in its column, where the plain text of the
    // column would often say otherwise.
    struct Case {
        int column;
        void (*setA)(Sensor&);
        void (*setB)(Sensor&);
    };
    // The channel cases put an unallocated transmitter after any channel, and the type case orders
    // by the column's rule rather than by name.
    const Case cases[] = {
        {kZoneColumn, [](Sensor& s) { s.zone = 2; }, [](Sensor& s) { s.zone = 10; }},
        {kChannelColumn, [](Sensor& s) { s.channelNumber = 8; },
         [](Sensor& s) { s.channelNumber = 10; }},
        {kChannelColumn, [](Sensor& s) { s.channelNumber = 30; },
         [](Sensor& s) { s.channelNumber = -1; }},
        {kSerialColumn, [](Sensor& s) { s.serialNumber = Sensor::PackSerial(10, 11, 12, 1); },
         [](Sensor& s) { s.serialNumber = Sensor::PackSerial(20, 11, 12, 1); }},
        {kTypeColumn, [](Sensor& s) { s.type = SensorType::ExternalMinus90; },
         [](Sensor& s) { s.type = SensorType::InternalMinus40; }},
        {kValueColumn, [](Sensor& s) { s.currentCode = 1190; },  // 19.0
         [](Sensor& s) { s.currentCode = 1215; }},               // 21.5
        {kValueColumn, [](Sensor& s) { s.currentCode = 950; },   // -5.0
         [](Sensor& s) { s.currentCode = 1050; }},               // 5.0
        {kValueColumn, [](Sensor& s) { s.currentCode = 1500; },
         [](Sensor& s) { s.currentCode = 65000; }},  // no reading: " ****"
        {kHighColumn, [](Sensor& s) { s.highLimit = 80; }, [](Sensor& s) { s.highLimit = 100; }},
        // The limits go by their texts: "  1.0" before "- 2.0".
        {kLowColumn, [](Sensor& s) { s.lowLimit = 10; }, [](Sensor& s) { s.lowLimit = -20; }},
        {kDelayColumn, [](Sensor& s) { s.alarmDelay = 9; }, [](Sensor& s) { s.alarmDelay = 10; }},
        {kDescriptionColumn, [](Sensor& s) { s.name = "apple store"; },
         [](Sensor& s) { s.name = "Banana store"; }},
    };
    // Both transmitters start identical, so only the field a case sets decides the order; passing
    // true as the last argument must reverse it.
    for (const Case& c : cases) {
        auto a = transmitter(10, 11, 12, 1);
        auto b = transmitter(10, 11, 12, 1);
        c.setA(*a);
        c.setB(*b);
        EXPECT_LT(CompareTransmitters(*a, *b, c.column, false), 0) << "column " << c.column;
        EXPECT_GT(CompareTransmitters(*b, *a, c.column, false), 0) << "column " << c.column;
        EXPECT_GT(CompareTransmitters(*a, *b, c.column, true), 0) << "column " << c.column;
    }
    auto none1 = transmitter(10, 11, 12, 1);
    auto none2 = transmitter(10, 11, 12, 2);
    // Two unallocated transmitters tie in the channel column though their serials differ, so no
    // serial tie-break is applied there.
    EXPECT_EQ(CompareTransmitters(*none1, *none2, kChannelColumn, false), 0);
}

TEST(SearchPageRules, WhichTransmittersTheUnitShows) {
    struct Case {
        int a, b;
        UnitType unitType;
        CuModel model;
        bool shown;
    };
    // A serial with both first parts 0 is never shown. A first part of 100 or more is hidden only
    // on a Standard collection unit, and shown on a Series100 one and on a LivePC.
    const Case cases[] = {
        {0, 0, UnitType::CollectionUnit, CuModel::Series100, false},
        {0, 0, UnitType::XB, CuModel::Standard, false},
        {0, 11, UnitType::CollectionUnit, CuModel::Standard, true},
        {20, 0, UnitType::CollectionUnit, CuModel::Standard, true},
        {99, 11, UnitType::CollectionUnit, CuModel::Standard, true},
        {100, 11, UnitType::CollectionUnit, CuModel::Standard, false},
        {103, 11, UnitType::CollectionUnit, CuModel::Series100, true},
        {103, 11, UnitType::LivePC, CuModel::Standard, true},
    };
    for (const Case& c : cases) {
        const auto unit = unitOf(c.unitType, c.model);
        EXPECT_EQ(TransmitterShown(*transmitter(c.a, c.b, 5, 1), *unit), c.shown)
            << c.a << "." << c.b << " on " << static_cast<int>(c.unitType) << "/"
            << static_cast<int>(c.model);
    }
}

TEST(SearchPageRules, RenumberingStopsAtTheChosenNumberAndTheUnitsSlots) {
    struct Case {
        UnitType unitType;
        CuModel model;
        int chosen;
        int allocated;
    };
    // The allocation is the chosen number held to the collection unit's slots, 32 on Standard and
    // 24 on Series100 here. The LivePC case with 999 stops at the 40 rows.
    const Case cases[] = {
        {UnitType::CollectionUnit, CuModel::Standard, 40, 32},
        {UnitType::CollectionUnit, CuModel::Series100, 40, 24},
        {UnitType::CollectionUnit, CuModel::Standard, 10, 10},
        {UnitType::LivePC, CuModel::Standard, 35, 35},
        {UnitType::LivePC, CuModel::Standard, 999, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "chosen " << c.chosen << " model " << static_cast<int>(c.model));
        const auto unit = unitOf(c.unitType, c.model);
        SensorGroup list;
        // An entry the page does not list loses its channel as well.
        Sensor* hidden = list.Add(transmitter(0, 0, 0, 0, 7));
        ASSERT_NE(hidden, nullptr);
        std::vector<Sensor*> rows;
        for (int i = 0; i < 40; ++i) {
            // Channels start in reverse of the rows, so a renumbering that kept them would fail.
            Sensor* s = list.Add(transmitter(20, 11, 1 + i, 1, 39 - i));
            s->zone = i % 3 - 1;  // -1, 0, 1, ...
            rows.push_back(s);
        }
        // Rows in an order of their own: the channels follow the rows, not the list.
        std::swap(rows[0], rows[5]);

        // Each row up to the limit gets its row index as its channel and a zone of at least 1.
        // Rows past the limit, and the hidden entry, lose their channel.
        RenumberTransmitters(list, rows, *unit, c.chosen);

        EXPECT_EQ(hidden->channelNumber, -1);
        EXPECT_EQ(list.ChannelCount(), c.allocated);
        for (int i = 0; i < 40; ++i) {
            const Sensor& row = *rows[static_cast<std::size_t>(i)];
            EXPECT_EQ(row.channelNumber, i < c.allocated ? i : -1) << "row " << i;
            if (i < c.allocated) {
                EXPECT_GE(row.zone, 1) << "row " << i;
            }
        }
        // Rows beyond the limit keep their zone.
        if (c.allocated < 40) {
            // Row 39 is past every limit below 40, so its zone of -1 must survive.
            EXPECT_EQ(rows[39]->zone, 39 % 3 - 1);
        }
    }
}

TEST(SearchPageRules, RenumberPresetIsTheRowsHeldToTheSlots) {
    // The preset is the row count held to the slots, so 40 rows on a Standard unit give 32.
    EXPECT_EQ(RenumberPreset(*unitOf(UnitType::CollectionUnit), 40), 32);
    EXPECT_EQ(RenumberPreset(*unitOf(UnitType::CollectionUnit, CuModel::Series100), 30), 24);
    EXPECT_EQ(RenumberPreset(*unitOf(UnitType::CollectionUnit), 12), 12);
    EXPECT_EQ(RenumberPreset(*unitOf(UnitType::LivePC), 40), 40);
}

TEST(SearchPageRules, ComingToTheFrontTheListTakesTheUnitsAllocation) {
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    SensorGroup list;
    Sensor* current = list.Add(transmitter(20, 11, 1, 1, 3));
    Sensor* second = list.Add(transmitter(20, 11, 2, 1, -1));
    Sensor* third = list.Add(transmitter(20, 11, 3, 1, 5));
    auto unitsSecond = transmitter(20, 11, 2, 1, 0);
    unitsSecond->name = "Cold room";
    unit.AddChannel(std::move(unitsSecond));
    unit.AddChannel(transmitter(20, 11, 4, 1, 1));  // not yet in the list

    // Transmitters the unit holds take the unit's channel and name, and others in the list lose
    // theirs. The unit's transmitter that the list lacks is appended, and the current transmitter
    // keeps its own channel.
    TakeAllocationFromUnit(list, unit, current);

    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(current->channelNumber, 3);  // given back
    EXPECT_EQ(second->channelNumber, 0);
    EXPECT_EQ(second->name, "Cold room");
    EXPECT_EQ(third->channelNumber, -1);
    // The appended transmitter comes last in the list, with the unit's channel 1.
    EXPECT_EQ(list.at(3).serialNumber, Sensor::PackSerial(20, 11, 4, 1));
    EXPECT_EQ(list.at(3).channelNumber, 1);

    // Without a current transmitter the unit's allocation is the whole allocation.
    TakeAllocationFromUnit(list, unit, nullptr);
    // Now the current one is cleared too, leaving only the unit's two channels.
    EXPECT_EQ(current->channelNumber, -1);
    EXPECT_EQ(list.ChannelCount(), 2);
}

TEST(SearchPageRules, LeavingTheUnitTakesTheListsChannelsInOrder) {
    SensorGroup list;
    list.Add(transmitter(20, 11, 1, 1, 2));
    list.Add(transmitter(20, 11, 2, 1, -1));
    list.Add(transmitter(103, 11, 3, 1, 1));  // 16-bit readings
    list.Add(transmitter(20, 11, 4, 1, 0));
    struct Case {
        CuModel model;
        std::vector<int> channels;
    };
    // A Standard unit skips the transmitter whose first part is 103, so it gets channels 0 and 2.
    // Series100 takes all three, in channel order.
    const Case cases[] = {{CuModel::Standard, {0, 2}}, {CuModel::Series100, {0, 1, 2}}};
    for (const Case& c : cases) {
        Logger unit;
        unit.unitType = UnitType::CollectionUnit;
        unit.cuModel = c.model;
        unit.AddChannel(transmitter(20, 11, 9, 1, 0));  // replaced
        GiveAllocationToUnit(unit, list);
        std::vector<int> channels;
        for (std::size_t i = 0; i < unit.size(); ++i) {
            channels.push_back(unit.at(i).channelNumber);
            // The unit's earlier transmitter on channel 0 must be gone after the hand-over.
            EXPECT_NE(unit.at(i).serialNumber, Sensor::PackSerial(20, 11, 9, 1));
        }
        EXPECT_EQ(channels, c.channels) << static_cast<int>(c.model);
    }
}

TEST(SearchPageRules, AddedTransmitterIsAnUnallocatedPlaceholder) {
    const auto added = NewHandEnteredTransmitter();
    EXPECT_EQ(added->SerialText(), Sensor(*transmitter(10, 10, 10, 1)).SerialText());
    EXPECT_EQ(added->channelNumber, -1);
    EXPECT_EQ(added->unit, nullptr);
    EXPECT_EQ(added->type, SensorType::NotUsed);
    EXPECT_EQ(added->highLimit, 500);
    EXPECT_EQ(added->lowLimit, 0);
    EXPECT_EQ(added->alarmDelay, 0);
    // The list takes it (its serial bytes b and c are not both 0).
    SensorGroup list;
    EXPECT_NE(list.AddFound(NewHandEnteredTransmitter()), nullptr);
}

}  // namespace
}  // namespace vantor
