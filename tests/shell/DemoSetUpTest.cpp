/*
 * Checks DemoSetUp through a host that logs each call. It turns demonstration mode on, then sets
 * up the last requested unit type when that is XB, XC, a collection unit or a live PC. For any
 * other type it asks, with that type as the preset. It always ends by turning demonstration mode
 * off, even after Cancel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/DemoSetUp.h"

namespace vantor {
namespace {

// Writes down what the demonstration set-up did, in order.
class RecordingHost final : public DemoSetUpHost {
public:
    explicit RecordingHost(std::optional<UnitType> answer) : answer_(answer) {}

    void setDemonstrationMode(bool on) override {
        demo = on;
        steps.push_back(on ? "demo on" : "demo off");
    }
    std::optional<UnitType> askUnitType(UnitType preset) override {
        steps.push_back("asked, preset " + std::to_string(static_cast<int>(preset)));
        return answer_;
    }
    // Fails the test if a set-up happens outside demonstration mode. The numbers logged are the
    // unit types' integer values.
    void setUp(UnitType unitType) override {
        EXPECT_TRUE(demo) << "the set-up runs in demonstration mode";
        steps.push_back("set up " + std::to_string(static_cast<int>(unitType)));
    }

    bool demo = false;
    std::vector<std::string> steps;

private:
    std::optional<UnitType> answer_;
};

struct Case {
    UnitType requestedLast;
    std::optional<UnitType> answer;  // to "Which Type of Recorder?"; nothing: Cancel
    std::vector<std::string> steps;
};

// OverridePort gets no answer, so the log shows only the question between demo on and demo off.
TEST(DemoSetUp, TakesTheLastRequestedUnitTypeOrAsksAndAlwaysEndsOutOfDemonstrationMode) {
    const std::vector<Case> cases = {
        {UnitType::XB, std::nullopt, {"demo on", "set up 1", "demo off"}},
        {UnitType::XC, std::nullopt, {"demo on", "set up 2", "demo off"}},
        {UnitType::CollectionUnit, std::nullopt, {"demo on", "set up 32", "demo off"}},
        {UnitType::LivePC, std::nullopt, {"demo on", "set up 64", "demo off"}},
        {UnitType::None, UnitType::XC, {"demo on", "asked, preset 0", "set up 2", "demo off"}},
        {UnitType::Repeater,
         UnitType::XB,
         {"demo on", "asked, preset 128", "set up 1", "demo off"}},
        {UnitType::OverridePort, std::nullopt, {"demo on", "asked, preset 99", "demo off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.requestedLast));
        RecordingHost host(c.answer);
        host.demo = true;  // on before the command: off after it all the same
        DemoSetUp(host, c.requestedLast);
        EXPECT_EQ(host.steps, c.steps);
        EXPECT_FALSE(host.demo);
    }
}

}  // namespace
}  // namespace vantor
