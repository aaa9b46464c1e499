/*
 * Checks that parseXcEmuOptions turns command-line words into the recorder's config and fault set,
 * and that it refuses malformed input. Each parse gets a fresh options object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XcEmuOptions.h"

namespace vantor {
namespace {

TEST(XcEmuOptions, OptionsMakeTheRecorderAndItsFaults) {
    XcEmuOptions o;
    std::string error;
    ASSERT_TRUE(
        parseXcEmuOptions({"--model", "20", "--serial", "7000", "--records", "2500", "--interval",
                           "300", "--overwrite", "--delay", "4", "--fault", "bad-check:2:3",
                           "--fault", "silent-wakeups:2", "--fault", "refuse-setup"},
                          o, error))
        << error;
    EXPECT_EQ(o.recorder.model, 20);
    EXPECT_EQ(o.recorder.serial, 7000);
    EXPECT_EQ(o.recorder.readings.size(), 2000u);  // what a 2 KB recorder holds
    EXPECT_EQ(o.recorder.interval, 300);
    EXPECT_TRUE(o.recorder.overwrite);
    EXPECT_EQ(o.recorder.answerDelay, Millis(4));
    // "bad-check:2:3" becomes a badCheck entry with key 2 and value 3.
    EXPECT_EQ(o.faults.badCheck.at(2), 3);
    EXPECT_EQ(o.faults.silentWakeups, 2);
    EXPECT_TRUE(o.faults.refuseSetup);

    XcEmuOptions q;
    // --model also takes a letter, stored as its character code.
    EXPECT_TRUE(parseXcEmuOptions({"--model", "Q"}, q, error));
    EXPECT_EQ(q.recorder.model, 'Q');
    // Refused: model "x" (while "Q" is taken), bad-check with no numbers, --records with no value,
    // an unknown option, and a delay of 0.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--model", "x"},
                                                {"--fault", "bad-check"},
                                                {"--records"},
                                                {"--colour", "red"},
                                                {"--delay", "0"}}) {
        XcEmuOptions r;
        EXPECT_FALSE(parseXcEmuOptions(bad, r, error)) << bad[0];
    }
}

}  // namespace
}  // namespace vantor
