/*
 * Checks the UnitType helpers: how each kind maps to the number kept in stored records and back,
 * how a set of kinds is built as a sum of bits, and which kinds count as recorders.
 */
#include <gtest/gtest.h>

#include <utility>

#include "sensors/UnitType.h"

namespace vantor {
namespace {

// Unit records, "Current Type" and "Recorder Types" keep these numbers.
TEST(UnitType, EveryKindConvertsToItsStoredNumberAndBack) {
    const std::pair<UnitType, int> table[] = {
        {UnitType::None, 0},       {UnitType::XB, 1},
        {UnitType::XC, 2},         {UnitType::CollectionUnit, 32},
        {UnitType::LivePC, 64},    {UnitType::OverridePort, 99},
        {UnitType::Repeater, 128},
    };
    for (const auto& [type, number] : table) {
        SCOPED_TRACE(number);
        // storedNumber and fromStoredNumber must be exact inverses for every named kind.
        EXPECT_EQ(storedNumber(type), number);
        EXPECT_EQ(fromStoredNumber<UnitType>(number), type);
    }
    // A number without a name survives a load and a save.
    for (const int unknown : {4, 7, 65535})
        EXPECT_EQ(storedNumber(fromStoredNumber<UnitType>(unknown)), unknown);
}

TEST(UnitType, RecorderTypesIsTheSumOfTheKindsBits) {
    const int set = unitTypeSet({UnitType::XB, UnitType::CollectionUnit});
    // XB stores 1 and CollectionUnit 32, so their set is 33.
    EXPECT_EQ(set, 33);
    EXPECT_TRUE(hasUnitType(set, UnitType::XB));
    EXPECT_TRUE(hasUnitType(set, UnitType::CollectionUnit));
    EXPECT_FALSE(hasUnitType(set, UnitType::XC));
    EXPECT_FALSE(hasUnitType(set, UnitType::LivePC));
    // None stores 0 and adds no bit, so it is never reported as present.
    EXPECT_FALSE(hasUnitType(set, UnitType::None));
    EXPECT_EQ(unitTypeSet({}), 0);
    // 1 + 2 + 32 + 64 = 99.
    EXPECT_EQ(unitTypeSet({UnitType::XB, UnitType::XC, UnitType::CollectionUnit, UnitType::LivePC}),
              99);
}

TEST(UnitType, OnlyTheCableRecordersAreRecorders) {
    // Only XB and XC pass; every other named kind is checked to fail.
    for (const UnitType type : {UnitType::XB, UnitType::XC}) EXPECT_TRUE(isRecorder(type));
    for (const UnitType type : {UnitType::None, UnitType::CollectionUnit, UnitType::LivePC,
                                UnitType::OverridePort, UnitType::Repeater})
        EXPECT_FALSE(isRecorder(type)) << storedNumber(type);
}

}  // namespace
}  // namespace vantor
