// The transmitter search from start to end, in-process: the collection-unit stand-in
// reports the transmitter messages the test puts on the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportingUnit.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuTransmitterSearch.h"
#include "sensors/SensorContext.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

using test::ForwardedPacket;
using test::NewStyleMessage;

constexpr std::uint8_t kRepeatBit = 0x80;

// An internal sensor of kind 20 with serial bytes 11, c, heard over a repeater.
NewStyleMessage transmitter(std::uint8_t c, std::uint8_t reading,
                            std::uint8_t path = 1 | kRepeatBit) {
    NewStyleMessage m;
    m.serialC = c;
    m.path = path;
    m.readings = {reading};
    return m;
}

std::vector<std::string> names(const SensorGroup& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).name);
    return out;
}

class CuTransmitterSearchTest : public ::testing::Test {
protected:
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }
};

TEST_F(CuTransmitterSearchTest, EachTransmitterHeardIsAnnouncedOnceAndMerged) {
    CuConfig config;
    config.code = 1234;
    CollectionUnit cu(config);
    test::ReportingUnit unit(cu);
    std::string spoiled = ForwardedPacket(transmitter(30, 100));
    spoiled[6] = static_cast<char>(spoiled[6] ^ 0x01);
    unit.forward(Millis(500), ForwardedPacket(transmitter(22, 100)));
    unit.forward(Millis(1000), ForwardedPacket(transmitter(40, 100, 1)));  // not over a repeater
    unit.forward(Millis(2000), ForwardedPacket(transmitter(22, 140)));     // heard again
    unit.forward(Millis(2500), spoiled);
    unit.forward(Millis(3000), ForwardedPacket(transmitter(23, 90)));
    unit.forward(Millis(20000), ForwardedPacket(transmitter(50, 90)));  // after the search
    test::TestComm comm(unit);

    // The list knows one of them already, under a name of its own.
    SensorGroup list;
    Sensor known = Sensor::Decode(transmitter(23, 90).text());
    known.name = "Freezer";
    list.AddCopy(known);

    std::vector<std::string> lines;
    const SearchOutcome outcome = RunTransmitterSearch(
        comm.session, list, 10,
        [&](const Sensor& s) { lines.push_back(s.SerialText() + " " + s.LongTypeName()); });

    EXPECT_EQ(outcome.result, CommResult::Ok) << ::testing::PrintToString(comm.user.messages);
    EXPECT_EQ(outcome.found, 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"20.11.22 " + known.LongTypeName(),
                                               "20.11.23 " + known.LongTypeName()}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"Freezer", "20.11.22int"}));
    // Reporting was switched on once and off again at the end.
    EXPECT_FALSE(unit.reporting());
    EXPECT_EQ(unit.reportingSessions, 1);
    EXPECT_EQ(comm.session.link(), nullptr);
    EXPECT_GE(comm.now(), Micros(10'000'000));
    EXPECT_LT(comm.now(), Micros(20'000'000));
}

TEST_F(CuTransmitterSearchTest, WithoutAUnitNothingIsSearched) {
    test::ScriptedDevice nobody(19200);
    test::TestComm comm(nobody);
    SensorGroup list;
    int announced = 0;
    const SearchOutcome outcome =
        RunTransmitterSearch(comm.session, list, 10, [&](const Sensor&) { ++announced; });
    EXPECT_NE(outcome.result, CommResult::Ok);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(list.empty());
    // Nothing but the search for a unit went on the line: no reporting command.
    const std::string heard(nobody.received.begin(), nobody.received.end());
    EXPECT_EQ(heard.find("ffCC"), std::string::npos);
}

}  // namespace
}  // namespace vantor
