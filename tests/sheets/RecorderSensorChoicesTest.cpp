/*
 * Checks the sensor-type choices a recorder page offers. For a page kind, a test flag and a pt100
 * flag, SensorPageChoices returns an ordered list of choices, each with a type code, a label and
 * an enabled flag. The two helpers reduce that list to the codes shown or the codes enabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/RecorderSensorChoices.h"

namespace vantor {
namespace {

// The type codes of the choices that may be chosen.
std::vector<int> offered(SensorPageKind page, bool testFlag, bool pt100) {
    std::vector<int> out;
    for (const SensorChoice& c : SensorPageChoices(page, testFlag, pt100)) {
        if (c.enabled) out.push_back(c.type);
    }
    return out;
}

// Every choice of the page in order, enabled or not, with both flags off.
std::vector<int> shown(SensorPageKind page) {
    std::vector<int> out;
    for (const SensorChoice& c : SensorPageChoices(page, false, false)) out.push_back(c.type);
    return out;
}

TEST(RecorderSensorChoices, EachPageShowsItsTypes) {
    EXPECT_EQ(shown(SensorPageKind::Internal), (std::vector<int>{0, 1, 4, 13}));
    EXPECT_EQ(shown(SensorPageKind::External),
              (std::vector<int>{0, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(shown(SensorPageKind::Door), (std::vector<int>{0, 13, 14, 15}));
}

TEST(RecorderSensorChoices, TheTestFlagAndAnExternalPt100DecideWhatMayBeChosen) {
    using P = SensorPageKind;
    struct Case {
        P page;
        bool testFlag;
        bool pt100;
        std::vector<int> types;
    };
    // The test flag adds type 4 on each page and more types on External and Door. The pt100 flag
    // narrows each page: External is cut to 15, and Internal loses 0.
    const Case cases[] = {
        {P::Internal, false, false, {0, 1}},
        {P::Internal, true, false, {0, 1, 4}},
        {P::Internal, false, true, {1}},
        {P::Internal, true, true, {1, 4}},
        {P::External, false, false, {0, 3, 5, 6, 7}},
        {P::External, true, false, {0, 3, 4, 5, 6, 7, 15}},
        {P::External, false, true, {15}},
        {P::External, true, true, {4, 15}},
        {P::Door, false, false, {0, 14}},
        {P::Door, true, false, {0, 13, 14, 15}},
        {P::Door, false, true, {0}},
        {P::Door, true, true, {0, 13, 15}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offered(c.page, c.testFlag, c.pt100), c.types)
            << static_cast<int>(c.page) << (c.testFlag ? " test" : "") << (c.pt100 ? " pt100" : "");
    }
}

TEST(RecorderSensorChoices, TheLabelsNameTheirRanges) {
    const auto external = SensorPageChoices(SensorPageKind::External, false, false);
    // Index 2 of the External list is type 3, so labels follow the shown order.
    EXPECT_EQ(std::string(external[2].label), "&Low (-40 to +50) or Air (-40 to +50)");
    EXPECT_EQ(std::string(SensorPageChoices(SensorPageKind::Door, false, false)[2].label),
              "Door &Open/Close");
}

}  // namespace
}  // namespace vantor
