#include <gtest/gtest.h>

#include "shell/HelpContext.h"

namespace vantor {
namespace {

TEST(HelpContext, LooksUpTheLowSixteenBits) {
    const struct { unsigned context; int topic; } cases[] = {
        {57600, 1}, {57609, 9}, {57664, 8},           // commands
        {468, 12}, {469, 14}, {244, 21}, {492, 52}, {519, 57},  // dialogs
        {0x20000 + 468, 12}, {0x10000 + 57600, 1},    // high bits ignored
        {493, 0}, {0, 0}, {57602, 0}, {0x10000, 0},   // not in the table: default topic
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        EXPECT_EQ(HelpTopic(c.context), c.topic);
    }
}

}  // namespace
}  // namespace vantor
