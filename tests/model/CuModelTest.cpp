#include <gtest/gtest.h>

#include "model/CuModel.h"

namespace vantor {
namespace {

// The status header's model byte, the code the unit record keeps, and the channels.
TEST(CuModel, StatusByteStoredCodeAndChannelsOfEveryModel) {
    const struct {
        int statusByte;
        CuModel model;
        int storedCode;
        int channels;
    } cases[] = {
        {0x7F, CuModel::Standard, 8, 32},
        {16, CuModel::Series100, 16, 24},
        // Any other byte is kept as the unit reports it, and counts as standard.
        {8, CuModel::Standard, 8, 32},
        {5, fromStoredNumber<CuModel>(5), 5, 32},
        {0, fromStoredNumber<CuModel>(0), 0, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusByte);
        EXPECT_EQ(cuModelFromStatusByte(c.statusByte), c.model);
        EXPECT_EQ(storedNumber(c.model), c.storedCode);
        EXPECT_EQ(CuChannelSlots(c.model), c.channels);
    }
    EXPECT_EQ(statusByteOf(CuModel::Standard), 0x7F);
    EXPECT_EQ(statusByteOf(CuModel::Series100), 16);
}

}  // namespace
}  // namespace vantor
