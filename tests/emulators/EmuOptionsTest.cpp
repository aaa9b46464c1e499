/*
 * Checks parseEmuOptions. It turns the emulator's command-line arguments into EmuOptions: the
 * unit's CuConfig, a FaultPlan, and the modem and message-centre settings. A refusal must return
 * false and put text in error. The cases cover a full set of radio, program and fault options,
 * default transmitters against none, a list of refused arguments, and the rules for combining the
 * message-centre options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmuOptions.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

TEST(EmuOptions, RadioProgramAndFaultOptions) {
    EmuOptions o;
    std::string error;
    // A transmitter is given as serial:kind:value followed by options, with the serial as three or
    // four dotted bytes. An alarm call is kind@seconds, so "254@30" means kind 254 at 30 000 ms.
    // "--version 5.3" gives major 5 and minor 3. The program sum is decimal: 4660 is 0x1234. The
    // faults are refuse:block:times, break:after:count and die:blocks.
    ASSERT_TRUE(parseEmuOptions({"--transmitter",
                                 "20.11.01:1:-212",
                                 "--transmitter",
                                 "01.05.12.34:8:150:old:repeaters=2",
                                 "--transmitter",
                                 "05.12.34:128:1:repeated",
                                 "--report-period-ms",
                                 "250",
                                 "--bad-checksum-every",
                                 "5",
                                 "--tune-rate",
                                 "40",
                                 "--alarm-call",
                                 "254@30",
                                 "--alarm-call",
                                 "7@2",
                                 "--version",
                                 "5.3",
                                 "--program-sum",
                                 "4660",
                                 "--erase-ms",
                                 "100",
                                 "--copy-ms",
                                 "200",
                                 "--fault",
                                 "refuse:3:2",
                                 "--fault",
                                 "break:100:1",
                                 "--fault",
                                 "die:7"},
                                o, error))
        << error;
    const CuConfig& c = o.unit;
    ASSERT_EQ(c.transmitters.size(), 3u) << "the given transmitters replace the demonstration's";
    // A three-byte serial is packed with a trailing 0, so "20.11.01" equals PackSerial(20, 11, 1,
    // 0).
    EXPECT_EQ(c.transmitters[0].serial, Sensor::PackSerial(20, 11, 1, 0));
    EXPECT_EQ(c.transmitters[0].type, SensorType::InternalMinus40);
    EXPECT_EQ(c.transmitters[0].value, -212);
    EXPECT_FALSE(c.transmitters[0].oldStyle);
    EXPECT_EQ(c.transmitters[1].serial, Sensor::PackSerial(1, 5, 12, 34));
    EXPECT_TRUE(c.transmitters[1].oldStyle);
    EXPECT_EQ(c.transmitters[1].repeaters, 2);
    EXPECT_EQ(c.transmitters[2].type, SensorType::Repeater);
    // Kind 128 makes a repeater, and the "repeated" option sets its repeat bit.
    EXPECT_TRUE(c.transmitters[2].repeatBit);
    EXPECT_EQ(c.reportPeriod, 250ms);
    EXPECT_EQ(o.faults.badMessageEvery, 5);
    EXPECT_EQ(c.tuneRate, 40);
    ASSERT_EQ(c.alarmCalls.size(), 2u);
    EXPECT_EQ(c.alarmCalls[0].kind, 254);
    EXPECT_EQ(c.alarmCalls[0].at, 30000ms);
    EXPECT_EQ(c.alarmCalls[1].at, 2000ms);
    EXPECT_EQ(c.versionMajor, 5);
    EXPECT_EQ(c.versionMinor, 3);
    EXPECT_EQ(c.programSum, 0x1234);
    EXPECT_EQ(c.eraseTime, 100ms);
    EXPECT_EQ(c.copyTime, 200ms);
    ASSERT_EQ(o.faults.refuseUpload.size(), 1u);
    EXPECT_EQ(o.faults.refuseUpload[0].block, 3);
    EXPECT_EQ(o.faults.refuseUpload[0].times, 2);
    EXPECT_EQ(o.faults.breakUploadAfter, 100);
    EXPECT_EQ(o.faults.breakUploads, 1);
    EXPECT_EQ(o.faults.dieAfterUploadBlocks, 7);
}

TEST(EmuOptions, TransmittersByDefaultOrNone) {
    for (const bool none : {false, true}) {
        EmuOptions o;
        std::string error;
        std::vector<std::string> args;
        // With no arguments at all, the demonstration transmitters stay, so the list is not empty.
        if (none) args = {"--no-transmitters"};
        ASSERT_TRUE(parseEmuOptions(args, o, error)) << error;
        EXPECT_EQ(o.unit.transmitters.empty(), none);
    }
}

TEST(EmuOptions, BadRadioOptionsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--transmitter", "20.11:1:5"},                   // serial needs three or four bytes
        {"--transmitter", "20.11.300:1:5"},               // bytes are 0..255
        {"--transmitter", "20.11.01:1"},                  // no value
        {"--transmitter", "20.11.01:1:5:loud"},           // unknown option
        {"--transmitter", "20.11.01:15:5"},               // a PT100 needs kind 100 and above
        {"--transmitter", "01.05.12.34:9:5:old"},         // kind 5 is type 8
        {"--transmitter", "20.11.01:1:5:repeaters=200"},  // path beyond the byte
        {"--alarm-call", "254"},
        {"--alarm-call", "256@3"},
        {"--alarm-call", "3@-1"},
        {"--report-period-ms", "0"},
        {"--tune-rate", "5000"},
        {"--fault", "refuse"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[1]);
        EmuOptions o;
        std::string error;
        EXPECT_FALSE(parseEmuOptions(args, o, error));
        // Every refusal must also explain itself.
        EXPECT_NE(error, "");
    }
}

TEST(EmuOptions, AMessageCentreOnTheUnitsModemLine) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        MessageCentre::Protocol protocol;
        bool refuse;
    };
    using P = MessageCentre::Protocol;
    const std::vector<std::string> call = {"--alarm-call", "254@5"};
    // Puts the same alarm call in front of each case's arguments, so every accepted case ends with
    // exactly one call.
    auto with = [&call](std::vector<std::string> args) {
        args.insert(args.begin(), call.begin(), call.end());
        return args;
    };
    // A case is accepted only with both --centre and --centre-number, in any order.
    // --centre-refuse or --centre-log on its own is refused. So are an unknown protocol, "--" as
    // the number, a --centre-log without a file name, and --radio together with a centre.
    const Case cases[] = {
        {with({"--centre", "tap", "--centre-number", "555 0100"}), true, P::Tap, false},
        {with({"--modem", "--centre", "ucp", "--centre-number", "0800", "--centre-refuse"}), true,
         P::Ucp, true},
        {with({"--centre-refuse", "--centre-number", "1", "--centre", "ascii"}), true, P::Ascii,
         true},
        {with({"--centre", "tap"}), false, P::Tap, false},
        {with({"--centre", "fax", "--centre-number", "1"}), false, P::Tap, false},
        {with({"--centre", "tap", "--centre-number", "--"}), false, P::Tap, false},
        {with({"--centre-number", "555"}), false, P::Tap, false},
        {with({"--centre-refuse"}), false, P::Tap, false},
        {with({"--centre", "ucp", "--centre-number", "1", "--centre-log", "pages.txt"}), true,
         P::Ucp, false},
        {with({"--centre-log", "pages.txt"}), false, P::Tap, false},
        {with({"--centre", "ucp", "--centre-number", "1", "--centre-log"}), false, P::Tap, false},
        {with({"--radio", "--centre", "tap", "--centre-number", "1"}), false, P::Tap, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.args));
        EmuOptions o;
        std::string error;
        ASSERT_EQ(parseEmuOptions(k.args, o, error), k.ok) << error;
        if (!k.ok) {
            EXPECT_NE(error, "");
            continue;
        }
        ASSERT_TRUE(o.centre.has_value());
        // A centre turns the modem on even when --modem is not given.
        EXPECT_TRUE(o.modem) << "the centre is reached through the modem";
        EXPECT_EQ(o.centre->protocol, k.protocol);
        EXPECT_EQ(o.centre->refuse, k.refuse);
        EXPECT_FALSE(o.centreNumber.empty());
        EXPECT_EQ(o.unit.alarmCalls.size(), 1u);
    }
}

}  // namespace
}  // namespace vantor
