/*
 * Tests the replace-sensors sheet. ReplaceSensorRows turns the allocated transmitters of a
 * SensorGroup into editable rows that point back at their Sensor. HasSameNewNumbers rejects
 * duplicate new numbers, ApplyNewSerialNumbers writes completed rows into the sensors, and
 * ReplaceSensorsReport prints the replaced rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"
#include "sheets/ReplaceSensors.h"

namespace vantor {
namespace {

ReplaceSensorRow row(int first, int second, int third) {
    ReplaceSensorRow r;
    r.first = first;
    r.second = second;
    r.third = third;
    // The type copies the third part, so rows with equal parts are also of equal type.
    r.type = third;
    return r;
}

TEST(ReplaceSensors, SameNewNumberOfTheSameTypeIsRefused) {
    struct Case {
        const char* name;
        std::vector<ReplaceSensorRow> rows;
        bool same;
    };
    // A duplicate needs the same first, second and third parts on rows whose first part is
    // non-zero, anywhere in the list. Rows with a first part of 0 count as not replaced.
    const Case cases[] = {
        {"12.34.05 twice", {row(12, 34, 5), row(12, 34, 5)}, true},
        {"12.34.05 and 12.34.06", {row(12, 34, 5), row(12, 34, 6)}, false},
        {"12.35.05 and 12.34.05", {row(12, 35, 5), row(12, 34, 5)}, false},
        {"not replaced twice", {row(0, 0, 5), row(0, 0, 5)}, false},
        {"first part missing", {row(0, 34, 5), row(0, 34, 5)}, false},
        {"apart in the list", {row(12, 34, 5), row(1, 1, 1), row(12, 34, 5)}, true},
        {"one row", {row(12, 34, 5)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasSameNewNumbers(c.rows), c.same) << c.name;
}

// Three transmitters in the list, one of the wide family and one not allocated.
class ReplaceSensorsTest : public ::testing::Test {
protected:
    ReplaceSensorsTest() {
        add(0x0E010203, 0, "Fridge", SensorType::Standard);
        add(0x65040506, 1, "Freezer", SensorType::ExternalMinus40);
        // Channel -1 leaves this transmitter unallocated, so it gets no row.
        add(0x0E070809, -1, "Spare", SensorType::Standard);
    }
    void add(std::uint32_t serial, int channel, const char* name, SensorType type) {
        auto s = std::make_unique<Sensor>();
        s->serialNumber = serial;
        s->channelNumber = channel;
        s->name = name;
        s->type = type;
        list.Add(std::move(s));
    }
    SensorGroup list;
};

TEST_F(ReplaceSensorsTest, RowsAreTheAllocatedTransmittersWithTheirFamily) {
    const std::vector<ReplaceSensorRow> rows = ReplaceSensorRows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "Fridge");
    EXPECT_EQ(rows[0].family, kNarrowSerialFamily);
    EXPECT_EQ(rows[0].third, 7);
    EXPECT_EQ(rows[1].description, "Freezer");
    EXPECT_EQ(rows[1].family, kWideSerialFamily);
    EXPECT_EQ(rows[1].sensor, &list.at(1));
}

TEST_F(ReplaceSensorsTest, OnlyRowsWithBothPartsGetANewNumber) {
    std::vector<ReplaceSensorRow> rows = ReplaceSensorRows(list);
    rows[0].first = 0x12;
    rows[0].second = 0;  // incomplete: stays
    rows[1].first = 0x21;
    rows[1].second = 0x43;
    // Row 0 lacks its second part and keeps its number; the return value counts only the rows
    // written.
    EXPECT_EQ(ApplyNewSerialNumbers(rows), 1);
    EXPECT_EQ(list.at(0).serialNumber, 0x0E010203u);
    EXPECT_EQ(list.at(1).serialNumber, 0x67214303u);
    EXPECT_EQ(list.at(2).serialNumber, 0x0E070809u);

    rows[0].second = 0x34;
    // For the narrow family the parts land as 0x12 and 0x34 between the kept top byte 0x0E and the
    // third part 7.
    EXPECT_EQ(NewSerialNumber(rows[0]), 0x0E123407u);
}

TEST_F(ReplaceSensorsTest, ReportListsEveryDescribedRow) {
    std::vector<ReplaceSensorRow> rows = ReplaceSensorRows(list);
    rows[0].first = 12;
    rows[0].second = 34;
    // A row without a description is left out of the report. A new number prints as two-digit
    // decimal parts, as in 12.34.07.
    rows[1].description.clear();
    // Monday 14 December 2026, noon
    const std::string report = ReplaceSensorsReport(rows, "12345", "Kitchen", 1797249600);
    EXPECT_EQ(report,
              "VANTOR  Replace sensors Monday, December 14, 2026\n\n"
              "CU ser# 12345\tKitchen\n\n"
              "Old #\t\tDescription\tNew #\n\n" +
                  rows[0].oldNumber + "\tFridge\t12.34.07\n");
}

}  // namespace
}  // namespace vantor
