/*
 * Tests reading a collection unit from start to finish, plus the steps a download is made of. The
 * Download helper prepares a document for a collection-unit read, opens a session on a simulated
 * device and attaches the unit and transmitter lists. It then runs CuDownload::ReadCU. The
 * CollectionUnit emulator is built from a CuConfig, optionally with a FaultPlan. The expected
 * codes are rebuilt record by record from that configuration and compared with the codes stored in
 * the document. Lower-level tests feed ReceiveData a scripted block source through setBlockSource.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuDownload.h"
#include "emulators/CollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

using test::Bytes;
using test::Listener;
using test::ScriptedUser;
using Codes = std::vector<ReadingCode>;
using Block = std::array<std::uint8_t, kCuBlockSize>;

constexpr Time kUnitClock = 1'700'000'000;  // 2023-11-14 22:13:20, the unit's wall time

// A recording being read from `device` as "&Read Collection Unit" does it: the
// document prepared for a collection unit, a session on the simulated line talking to
// the document's unit, and the station's two lists.
struct Download {
    // answers are the user's scripted yes/no replies, used in order; the default declines the
    // first question.
    explicit Download(Device& device, std::vector<bool> answers = {false})
        : comm(device), user(std::move(answers)), doc(clock, user), session(context, doc.unit) {
        context.transmitters = &transmitters;
        context.units = &units;
        // PrepareUnitRead must run after both lists are attached to the context; its return value
        // is kept as started.
        started = PrepareUnitRead(doc, UnitType::CollectionUnit);
    }

    // readData false takes the settings-only path, which stores no readings. A non-zero unitCode
    // asks for that unit by its code, as automatic reading does.
    CommResult read(bool readData = true, int unitCode = 0) {
        return download.ReadCU(readData, unitCode);
    }

    // The codes from the first record up to the end marker.
    Codes codes() const {
        Codes out;
        // Stops at the first kEndOfData or at the end of the allocated codes, whichever comes
        // first, so an empty recording gives an empty list.
        for (std::size_t p = 0; p < doc.allocatedCodes() && doc.codeAt(p) != kEndOfData; ++p) {
            out.push_back(doc.codeAt(p));
        }
        return out;
    }

    // The declaration order sets the order of construction: doc needs clock and user, session
    // needs context and doc.unit, and download needs session and doc, so each must be declared
    // after what it uses.
    test::TestComm comm;
    ScriptedUser user;
    LoggerGroup units{""};
    SensorGroup transmitters;
    CommContext context{comm.ports, comm.settings, user, comm.view};
    FixedClock clock{kUnitClock};
    Logdata doc;
    PortSession session;
    CuDownload download{session, doc};
    Time started = 0;
};

CuChannel channel(std::uint32_t serial, int type, int high, int low, int delay, const char* name,
                  int zone, bool critical, std::vector<int> values) {
    CuChannel ch;
    ch.serial = serial;
    // The plain number is turned into a SensorType through the same stored numbering the unit
    // uses.
    ch.type = fromStoredNumber<SensorType>(type);
    ch.highLimit = high;
    ch.lowLimit = low;
    ch.delay = delay;
    ch.name = name;
    ch.zone = zone;
    ch.critical = critical;
    ch.values = std::move(values);
    return ch;
}

std::vector<int> series(int first, int step, int count) {
    // For example, series(1, 1, 37) gives 1 through 37 and series(-2000, 200, 21) gives -2000
    // through 2000.
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + step * i);
    return v;
}

// Three channels whose codes can be told from the values the unit recorded: a counter
// (code 10 + count), a PT100 probe (20000 + hundredths, in steps of 2.00 degrees) and a
// thermistor probe (through its own table).
CuConfig standardUnit(int records) {
    CuConfig c;
    // Code 1234 goes into the read command as the bytes 0x04 0xD2.
    c.code = 1234;
    c.interval = 300;
    c.clock = kUnitClock;
    c.records = records;
    // Entries 0, 1, 2, 3 and 5 end up as the project, operator, call number, unit phone and modem
    // init, as ReadsWhatTheUnitHolds checks.
    c.unitTexts = {"Cold store", "Night shift", "0123", "555 0100", "999", "ATZ", "?"};
    // The three value cycles are 37, 21 and 29 long, so the whole record pattern repeats only
    // every 37 × 21 × 29 = 22533 records. A record taken from the wrong place in the ring
    // therefore shows up, even in the 11000-record case.
    c.channels = {
        channel(Sensor::PackSerial(20, 11, 1, 0), 13, 100, 0, 1, "Pallet Counter", 3, false,
                series(1, 1, 37)),
        channel(Sensor::PackSerial(100, 12, 7, 0), 15, 500, -500, 10, "Blast Chiller", 2, true,
                series(-2000, 200, 21)),
        channel(Sensor::PackSerial(20, 11, 3, 0), 5, 50, 0, 15, "Chiller", 1, false,
                series(-50, 7, 29)),
    };
    return c;
}

// The codes the PC should make of record r of a configuration (one byte a reading).
Codes expectedRecord(const CuConfig& c, int r) {
    Codes out;
    for (const CuChannel& ch : c.channels) {
        // Record r reads each channel's values cyclically; with 37 values, record 40 uses index 3.
        const int v = ch.values[static_cast<std::size_t>(r) % ch.values.size()];
        // The probe needs only its type for ByteToCode.
        Sensor probe;
        probe.type = ch.type;
        const int stored = CuImage::storedReading(ch.type, v, c.model);
        if (c.model == CuModel::Series100) {
            // Series100 stores words: types above Humidity keep the stored value as the code, and
            // the others map (stored − 20000) / 10 + 1000, so 20000 gives 1000.
            out.push_back(static_cast<ReadingCode>(
                ch.type > SensorType::Humidity ? stored : (stored - 20000) / 10 + 1000));
        } else if (ch.type == SensorType::PT100) {
            // On the byte model a stored PT100 byte of 100 gives 20000, and each step of one adds
            // 200, that is 2.00 degrees.
            out.push_back(static_cast<ReadingCode>(20000 + (stored - 100) * 200));
        } else {
            out.push_back(probe.ByteToCode(stored));
        }
    }
    return out;
}

Codes expectedCodes(const CuConfig& c, int firstRecord, int lastRecord, int gapAfter = -1,
                    int gapCount = 0) {
    Codes out;
    for (int r = firstRecord; r < lastRecord; ++r) {
        // Before record gapAfter, gapCount records' worth of kCodeGap are inserted, one per
        // channel. With 100, 3 and three channels that is nine gap codes.
        if (r == gapAfter)
            out.insert(out.end(), static_cast<std::size_t>(gapCount) * c.channels.size(), kCodeGap);
        const Codes rec = expectedRecord(c, r);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

int countFrames(const Bytes& heard, const Bytes& frame) {
    int n = 0;
    for (auto it = heard.begin();
         (it = std::search(it, heard.end(), frame.begin(), frame.end())) != heard.end(); ++it) {
        ++n;
    }
    return n;
}

// --- a whole download from the collection-unit stand-in ------------------------------------

TEST(CuDownload, ReadsWhatTheUnitHolds) {
    CuConfig config = standardUnit(400);
    // Three records are lost at record 100. The PC still places 403 record slots, with the gap
    // codes in the missing places.
    config.lost = {{100, 3}};
    CollectionUnit cu(config);
    Download d(cu);

    ASSERT_EQ(d.read(), CommResult::Ok) << ::testing::PrintToString(d.user.messages);
    EXPECT_TRUE(d.user.messages.empty()) << ::testing::PrintToString(d.user.messages);

    const Logger& unit = d.doc.unit;
    EXPECT_EQ(unit.serialNumber, 1234);
    EXPECT_EQ(unit.cuModel, CuModel::Standard);
    EXPECT_EQ(unit.interval, 300);
    EXPECT_EQ(unit.projectName, "Cold store");
    EXPECT_EQ(unit.operatorName, "Night shift");
    EXPECT_EQ(unit.callNumber, "0123");
    EXPECT_EQ(unit.unitPhone, "555 0100");
    EXPECT_EQ(unit.modemInit, "ATZ");
    ASSERT_EQ(unit.size(), config.channels.size());
    for (std::size_t i = 0; i < config.channels.size(); ++i) {
        SCOPED_TRACE(i);
        const CuChannel& ch = config.channels[i];
        const Sensor& s = unit.at(i);
        EXPECT_EQ(s.channelNumber, static_cast<int>(i));
        // The sensor's serial is the channel serial with the type's stored number ORed in.
        EXPECT_EQ(s.serialNumber, ch.serial | static_cast<std::uint32_t>(storedNumber(ch.type)));
        EXPECT_EQ(s.type, ch.type);
        EXPECT_EQ(s.highLimit, ch.highLimit);
        EXPECT_EQ(s.lowLimit, ch.lowLimit);
        EXPECT_EQ(s.alarmDelay, ch.delay);
        EXPECT_EQ(s.name, ch.name);
        EXPECT_EQ(s.zone, ch.zone);
        // A critical channel is kept as 128 and any other as 0.
        EXPECT_EQ(s.criticalAlarm, ch.critical ? 128 : 0);
    }

    EXPECT_EQ(d.codes(), expectedCodes(config, 0, 400, 100, 3));
    // The last of the 403 records was taken at the unit's time of reading.
    const Time last = d.doc.startTime + 402 * 300;
    EXPECT_EQ(last, kUnitClock);
    EXPECT_EQ(unit.setupTime, kUnitClock - 400 * 300);

    // The unit list knows the unit now.
    const Logger* listed = d.units.Find(1234);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->projectName, "Cold store");
    EXPECT_EQ(listed->connection, ConnectionKind::Cable);
    EXPECT_EQ(d.context.rememberedCuCode, 1234);
    // The title shows the code 1234 as 12-34.
    EXPECT_EQ(d.comm.view.title(), "Read Vantor Collection Unit 12-34");
    EXPECT_FALSE(d.comm.view.progress.empty());
    // Progress must end at exactly 100 once the read completes.
    EXPECT_EQ(d.comm.view.progress.back(), 100);
}

TEST(CuDownload, HundredSeriesUnitStoresWords) {
    CuConfig config;
    config.model = CuModel::Series100;
    config.clock = kUnitClock;
    config.interval = 60;
    config.records = 250;
    config.channels = {
        channel(Sensor::PackSerial(20, 11, 3, 0), 5, 50, -30, 5, "Chiller", 1, false,
                series(-300, 3, 50)),
        channel(Sensor::PackSerial(100, 12, 7, 0), 15, 12345, -500, 5, "PT100", 4, false,
                series(-1000, 37, 60)),
    };
    CollectionUnit cu(config);
    Download d(cu);
    ASSERT_EQ(d.read(), CommResult::Ok);
    EXPECT_EQ(d.doc.unit.cuModel, CuModel::Series100);
    // 12345 does not fit in a byte, so this limit only comes through because the 100 series stores
    // words.
    EXPECT_EQ(d.doc.unit.at(1).highLimit, 12345);
    EXPECT_EQ(d.doc.unit.at(0).lowLimit, -30);
    EXPECT_EQ(d.codes(), expectedCodes(config, 0, 250));
}

TEST(CuDownload, ListedUnitKeepsTheNumberItIsCalledOn) {
    CollectionUnit cu(standardUnit(10));
    Download d(cu);
    // The listed entry already has a phone and a port but no project name.
    d.units.Update(1234, "", "0800 1234", "COM7", ConnectionKind::Cable, false);
    ASSERT_EQ(d.read(), CommResult::Ok);
    const Logger* listed = d.units.Find(1234);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->projectName, "Cold store");  // it had none
    EXPECT_EQ(listed->unitPhone, "0800 1234");     // not the unit's "555 0100"
    EXPECT_EQ(listed->extraPort, "COM7");
    EXPECT_EQ(d.doc.unit.unitPhone, "0800 1234");
    EXPECT_EQ(d.doc.unit.extraPort, "COM7");
    // The read merges into the existing entry instead of adding a second one for 1234.
    EXPECT_EQ(d.units.size(), 1u);
}

TEST(CuDownload, AutomaticReadingCallsTheUnitByItsCode) {
    struct Case {
        const char* name;
        bool listed;
        ConnectionKind connection;  // how the unit is reached
        ConnectionKind linkKind;
    };
    const std::vector<Case> cases = {
        {"listed: found on its own connection", true, ConnectionKind::Cable, ConnectionKind::Cable},
        {"not listed: called by radio", false, ConnectionKind::Radio, ConnectionKind::Radio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(standardUnit(30));
        // Listener passes the traffic to cu and records in heard what the unit was sent.
        Listener line(cu);
        Download d(line);
        if (c.listed)
            d.units.Update(1234, "Cold store", "?", "", ConnectionKind::Cable, false)->baudRate =
                19200;
        ASSERT_EQ(d.read(true, 1234), CommResult::Ok) << ::testing::PrintToString(d.user.messages);
        EXPECT_EQ(d.doc.unit.connection, c.connection);
        EXPECT_EQ(d.comm.settings.linkKind, c.linkKind);
        // Only a listed cable unit is asked for its code first.
        EXPECT_EQ(countFrames(line.heard, {0xAA, 0xAA, 0x50, 0x50}), c.listed ? 1 : 0);
        // Both routes must give the same recording, whatever connection was used.
        EXPECT_EQ(d.codes(), expectedCodes(standardUnit(30), 0, 30));
        EXPECT_NE(d.units.Find(1234), nullptr);
    }
}

// --- the ring and the part read -------------------------------------------------------

struct RingCase {
    const char* name;
    int ringStart;
    int records;
    bool partOnly;
    int lastReadings;
    // With -1 the test works it out as records minus storedEntries().
    int firstExpected;  // the first record the PC gets; -1: the oldest the unit keeps
};

TEST(CuDownload, RingAndPartRead) {
    const std::vector<RingCase> cases = {
        {"ring not wrapped", 0x4000, 600, false, 0, 0},
        {"ring wrapped: the end lies below the start", 0xFC00, 600, false, 0, 0},
        {"more than the unit keeps: the oldest are gone", 0x4000, 11'000, false, 0, -1},
        {"part read of the last 50 records", 0x4000, 600, true, 50, 550},
        {"part read across the wrap", 0xFC00, 1000, true, 900, 100},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CuConfig config = standardUnit(c.records);
        config.ringStart = c.ringStart;
        CollectionUnit cu(config);
        Download d(cu);
        d.comm.settings.readPartOnly = c.partOnly;
        d.comm.settings.readXReadings = c.lastReadings;
        // Checks that the wrapped full-read cases really wrap, with the data end below the data
        // start.
        if (c.ringStart != 0x4000 && !c.partOnly) {
            ASSERT_LT(cu.image().dataEnd(), cu.image().dataStart());
        }
        ASSERT_EQ(d.read(), CommResult::Ok) << ::testing::PrintToString(d.user.messages);
        const int first =
            c.firstExpected >= 0 ? c.firstExpected : c.records - cu.image().storedEntries();
        // Written as first + 1 > firstExpected, this means first ≥ firstExpected, and for the -1
        // case it makes sure the computed first record is not negative.
        EXPECT_GT(first + 1, c.firstExpected);
        EXPECT_EQ(d.codes(), expectedCodes(config, first, c.records));
    }
}

// --- a unit that errs --------------------------------------------------------------------

FaultPlan badChecksums(std::vector<FaultPlan::BlockFault> blocks) {
    FaultPlan f;
    f.badChecksum = std::move(blocks);
    return f;
}

FaultPlan repeats(std::vector<int> blocks) {
    FaultPlan f;
    f.repeatBlock = std::move(blocks);
    return f;
}

FaultPlan droppedStatus(int times) {
    FaultPlan f;
    f.dropStatus = times;
    return f;
}

struct FaultCase {
    const char* name;
    FaultPlan faults;
    // How many times the full read command ('f' 'f' 'R' 'R' then the code 1234 as 0x04 0xD2 0xD2)
    // should reach the unit.
    int readCommands;
};

TEST(CuDownload, FaultsOnTheLineGiveTheSameRecording) {
    const std::vector<FaultCase> cases = {
        {"bad checksums are refused and sent again", badChecksums({{1, 2}, {3, 1}, {6, 3}}), 1},
        {"repeated blocks are dropped", repeats({3, 4, 5, 7, 9}), 1},
        {"status not answered twice: third attempt", droppedStatus(2), 3},
    };
    const CuConfig config = standardUnit(700);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(config, c.faults);
        Listener line(cu);
        Download d(line);
        ASSERT_EQ(d.read(), CommResult::Ok) << ::testing::PrintToString(d.user.messages);
        // Bad checksums and repeated blocks are handled inside a single read command. Two
        // unanswered status requests need a third read command.
        EXPECT_EQ(countFrames(line.heard, {'f', 'f', 'R', 'R', 0x04, 0xD2, 0xD2}), c.readCommands);
        EXPECT_EQ(d.codes(), expectedCodes(config, 0, 700));
        EXPECT_EQ(d.doc.unit.at(1).name, "Blast Chiller");
        EXPECT_EQ(d.comm.view.retryShown, false);  // hidden again once the unit answered
        EXPECT_TRUE(d.user.messages.empty());
    }
}

// --- what the decoders found ------------------------------------------------------------

// The download tells what the settings, the readings and the clock were found to hold,
// as it reads them: the set-up date first, then the unit's channels, the readings and
// the clock.
TEST(CuDownload, TellsWhatTheDecodersFound) {
    const std::string faultyDate =
        "Warning: Time recorded in the recorder appears faulty. Changing to a valid time.";
    const std::string tooMuchMissing =
        "There is too much missing data to maintain the correct times.";
    struct Case {
        const char* name;
        CuConfig config;
        int automaticMode;
        std::vector<std::string> told;
    };
    // Set up in 2040, with 1500 records lost and its clock a quarter of an hour fast.
    CuConfig faulty = standardUnit(400);
    faulty.setupTime = 2'210'000'000;
    faulty.lost = {{100, 1500}};
    faulty.clock = kUnitClock + 15 * 60;
    // A copy of faulty with no channels, no records, no loss and a correct clock, so only the date
    // and channel warnings remain.
    CuConfig noChannels = faulty;
    noChannels.channels.clear();
    noChannels.records = 0;
    noChannels.lost.clear();
    noChannels.clock = kUnitClock;
    // The messages must come in this order: the set-up date, then the missing data, then the
    // clock; the channel warning comes after the date.
    const std::vector<Case> cases = {
        {"interactive",
         faulty,
         0,
         {faultyDate, tooMuchMissing, "Unit time ahead of PC time by 15 minutes"}},
        {"automatic: the gap filled, the clock not told", faulty, 1, {faultyDate}},
        {"no channels", noChannels, 0, {faultyDate, "No channels set: setting to one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(c.config);
        Download d(cu);
        d.comm.settings.automaticMode = c.automaticMode;
        ASSERT_EQ(d.read(), CommResult::Ok);
        EXPECT_EQ(d.user.messages, c.told);
    }
}

// --- attempts ----------------------------------------------------------------------------

struct AttemptCase {
    const char* name;
    // A non-empty reply is scripted for the read command; an empty one leaves the unit silent
    // after it.
    Bytes answerToRead;  // what the unit sends after the read command (nothing: silence)
    int automaticMode;
    std::vector<bool> answers;
    CommResult result;
    // Interactive mode sends nine read commands before asking. Each yes finds the unit again with
    // one more identify and sends nine more. Automatic mode stops after seven without asking.
    int readCommands;
    int identifies;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

TEST(CuDownload, AttemptsUntilGivenUp) {
    const std::string cont = "Not successful. Continue trying?";
    const std::vector<AttemptCase> cases = {
        {"no response: nine attempts, then asked",
         {},
         0,
         {false},
         CommResult::Cancelled,
         9,
         1,
         {cont},
         {"Connection abandoned"}},
        {"bad response: nine attempts, then asked",
         {0xF0, 0xF0, 0xAA, 0xAA, 'X'},
         0,
         {false},
         CommResult::Cancelled,
         9,
         1,
         {cont},
         {"Connection abandoned"}},
        {"asked to go on: the unit is found again, nine more",
         {},
         0,
         {true, false},
         CommResult::Cancelled,
         18,
         2,
         {cont, cont},
         {"Connection abandoned"}},
        {"automatic: seven attempts, nothing asked or told",
         {},
         1,
         {false},
         CommResult::NoResponse,
         7,
         1,
         {},
         {}},
    };
    for (const AttemptCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDevice cu(19200);
        // The identify reply carries the code 0x04 0xD2 (1234), so the unit is always found and
        // only the read that follows fails.
        cu.on({0x50, 0x50}, {0xF0, 0xF0, 0xAA, 0xAA, 'R', 'R', 0x04, 0xD2});
        if (!c.answerToRead.empty()) cu.on({'f', 'f', 'R', 'R', 0x04, 0xD2, 0xD2}, c.answerToRead);
        Download d(cu, c.answers);
        d.comm.settings.automaticMode = c.automaticMode;
        EXPECT_EQ(d.read(), c.result);
        EXPECT_EQ(countFrames(cu.received, {'f', 'f', 'R', 'R', 0x04, 0xD2, 0xD2}), c.readCommands);
        EXPECT_EQ(countFrames(cu.received, {0xAA, 0xAA, 0x50, 0x50}), c.identifies);
        EXPECT_EQ(d.user.questions, c.questions);
        EXPECT_EQ(d.user.messages, c.messages);
        // After a failed read the retry indicator is left showing.
        EXPECT_EQ(d.comm.view.retryShown, true);
        // No unit is added to the list when nothing was read.
        EXPECT_TRUE(d.units.empty());
    }
}

TEST(CuDownload, PartReadAsksForTheCountTwice) {
    CollectionUnit cu(standardUnit(1000));
    Listener line(cu);
    Download d(line);
    d.comm.settings.readPartOnly = true;
    d.comm.settings.readXReadings = 0x0123;
    ASSERT_EQ(d.read(), CommResult::Ok);
    // The count 0x0123 is sent twice after 'r', and no full read 'R' is sent. 0x0123 records of
    // three channels give 291 × 3 = 873 codes.
    EXPECT_EQ(countFrames(line.heard, {0xAA, 0xAA, 'r', 0x01, 0x23, 0x01, 0x23}), 1);
    EXPECT_EQ(countFrames(line.heard, {0xAA, 0xAA, 'R'}), 0);
    EXPECT_EQ(d.codes().size(), 0x0123u * 3);
}

// --- the settings path --------------------------------------------------------------------

TEST(CuDownload, SettingsOnlyUpdatesTheTransmitterList) {
    const CuConfig config = standardUnit(50);
    CollectionUnit cu(config);
    Download d(cu);
    // The known transmitter gets the Chiller's serial with type 5 ORed in, so it matches channel 2
    // on the unit.
    const std::uint32_t chillerSerial = config.channels[2].serial | 5u;
    auto known =
        std::make_unique<Sensor>(nullptr, 7, chillerSerial, SensorType::External0, 10, 0, 3);
    known->SetName("Old name");
    d.transmitters.Add(std::move(known));
    auto other = std::make_unique<Sensor>(nullptr, 3, Sensor::PackSerial(20, 40, 50, 2),
                                          SensorType::ExternalMinus90, 10, 0, 3);
    d.transmitters.Add(std::move(other));

    ASSERT_EQ(d.read(false), CommResult::Ok);
    EXPECT_EQ(d.comm.view.titles.front(), "Getting settings from unit....");
    EXPECT_TRUE(d.codes().empty());
    // Of the four transmitters, the matched one is updated in place (channel 2, name, limit,
    // delay). The one not on the unit ends with channel −1. The unit's other two channels are
    // appended in channel order.
    ASSERT_EQ(d.transmitters.size(), 4u);
    EXPECT_EQ(d.transmitters.at(0).channelNumber, 2);
    EXPECT_EQ(d.transmitters.at(0).name, "Chiller");
    EXPECT_EQ(d.transmitters.at(0).highLimit, 50);
    EXPECT_EQ(d.transmitters.at(0).alarmDelay, 15);
    EXPECT_EQ(d.transmitters.at(1).channelNumber, -1);
    EXPECT_EQ(d.transmitters.at(2).name, "Pallet Counter");
    EXPECT_EQ(d.transmitters.at(2).channelNumber, 0);
    EXPECT_EQ(d.transmitters.at(3).name, "Blast Chiller");
    EXPECT_EQ(d.transmitters.at(3).channelNumber, 1);
    EXPECT_NE(d.units.Find(1234), nullptr);
}

struct VersionCase {
    const char* name;
    std::vector<std::uint8_t> image;  // the first bytes of the PC's program image
    int testMode;
    std::vector<bool> answers;
    CommResult result;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

TEST(CuDownload, SettingsReadComparesTheProgram) {
    // The unit runs program 4.12 with the sum 0x5A3C.
    const std::string upgrade =
        "Your Vantor collection unit (CU) needs updating with a new program. Do you wish to "
        "upgrade "
        "now?\n\n(This must be done via a cable, rather than via a radio link, to the CU).\nCU "
        "version is 4.12, PC CU code is 5.0.";
    // In test mode the image's bytes add up to 4 + 12 = 16, shown as PC code 10, that is 16 in
    // hex. For {5, 0} the sum is 5. Either way it differs from the unit's 0x5A3C.
    const std::string mismatch =
        "The program in your Vantor collection unit (CU) does not match the one your PC has.\nCU "
        "program code is 5A3C, PC  code is 10. Do you wish to upgrade?";
    const std::vector<VersionCase> cases = {
        {"same version", {4, 12}, 0, {true}, CommResult::Ok, {}, {}},
        {"older unit, upgrade declined", {5, 0}, 0, {false}, CommResult::Ok, {upgrade}, {}},
        {"older unit, upgrade wanted",
         {5, 0},
         0,
         {true},
         CommResult::UpgradeRequested,
         {upgrade},
         {}},
        {"newer unit",
         {3, 1},
         0,
         {true},
         CommResult::Ok,
         {},
         {"This program is not as new as the code in your Vantor collection unit. Unpredictable "
          "results may occur. Please ensure that you use the latest version.\nCU version is 4.12, "
          "PC's CU code is 3.1"}},
        {"newer unit of the same major version: nothing told",
         {4, 10},
         0,
         {true},
         CommResult::Ok,
         {},
         {}},
        {"test mode: the sums differ",
         {4, 12},
         1,
         {true},
         CommResult::UpgradeRequested,
         {mismatch},
         {}},
        {"test mode: declined twice",
         {5, 0},
         1,
         {false},
         CommResult::Ok,
         {upgrade,
          "The program in your Vantor collection unit (CU) does not match the one your PC has.\nCU "
          "program code is 5A3C, PC  code is 5. Do you wish to upgrade?"},
         {}},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CollectionUnit cu(standardUnit(20));
        Download d(cu, c.answers);
        d.comm.settings.testMode = c.testMode;
        std::vector<std::uint8_t> image = c.image;
        // The two version bytes are padded with zeros to 32768 bytes.
        image.resize(32768, 0);
        d.context.cuProgramImage =
            [image](CuModel model) -> std::optional<std::vector<std::uint8_t>> {
            // Only the standard model has an image; any other model gets none.
            if (model != CuModel::Standard) return std::nullopt;
            return image;
        };
        EXPECT_EQ(d.read(false), c.result);
        EXPECT_EQ(d.user.questions, c.questions);
        EXPECT_EQ(d.user.messages, c.messages);
    }
}

// --- the data blocks, one by one ------------------------------------------------------------

// Hands out the block numbers of a script: block n is filled with 20 + n the first time
// and 120 + n after that, so a block stored twice shows.
struct BlockScript {
    std::vector<BlockResult> replies;
    std::vector<int> asked;
    std::vector<int> sent;

    // Each call logs the block asked for and plays the next reply. Once the replies run out it
    // returns NoResponse. Only a successful reply with a number above 0 fills the block: 20 + n
    // the first time and 120 + n when n was already sent.
    BlockResult operator()(int wanted, Block& block) {
        asked.push_back(wanted);
        if (asked.size() > replies.size()) return BlockResult{CommResult::NoResponse, 0};
        const BlockResult reply = replies[asked.size() - 1];
        const int n = reply.number;
        if (reply.ok() && n > 0) {
            const bool again = std::count(sent.begin(), sent.end(), n) > 0;
            block.fill(static_cast<std::uint8_t>((again ? 120 : 20) + n));
            sent.push_back(n);
        }
        return reply;
    }
};

// Block n arrived.
BlockResult blk(int n) {
    return BlockResult{CommResult::Ok, n};
}

struct DataCase {
    const char* name;
    std::vector<BlockResult> replies;
    int blocks;
    CommResult result;
    std::vector<int> storedFills;  // the fill byte of each block stored, in order
};

TEST(CuDownload, DataBlocksInOrder) {
    // Data blocks start at 5, and block 4 is the last settings block, which is dropped if it comes
    // again. A repeat, or an older block arriving after a later one, is not stored. A skipped
    // number gives MissingBlocks. Block 2, no response or a block error among the data gives
    // IncorrectBlockNumber. Block 0 gives IncorrectDataSize. Thirty repeats of block 4 give
    // DataBlock.
    const std::vector<DataCase> cases = {
        {"all in order", {blk(5), blk(6), blk(7)}, 3, CommResult::Ok, {25, 26, 27}},
        {"a repeat is dropped", {blk(5), blk(5), blk(6)}, 2, CommResult::Ok, {25, 26}},
        {"the last text block again is dropped", {blk(4), blk(5)}, 1, CommResult::Ok, {25}},
        {"an older block is not stored over a later one",
         {blk(5), blk(6), blk(5), blk(7)},
         3,
         CommResult::Ok,
         {25, 26, 27}},
        {"a block left out", {blk(5), blk(7)}, 3, CommResult::MissingBlocks, {}},
        {"block 2 among the data", {blk(5), blk(2)}, 3, CommResult::IncorrectBlockNumber, {}},
        {"no response among the data",
         {blk(5), {CommResult::NoResponse, 0}},
         3,
         CommResult::IncorrectBlockNumber,
         {}},
        {"block errors among the data",
         {blk(5), {CommResult::DataBlock, 1}},
         3,
         CommResult::IncorrectBlockNumber,
         {}},
        {"block number 0", {blk(0)}, 3, CommResult::IncorrectDataSize, {}},
        {"cancelled",
         {blk(5), {CommResult::ConnectionAbandoned, 5}},
         3,
         CommResult::ConnectionAbandoned,
         {}},
        {"a block repeated for ever",
         std::vector<BlockResult>(30, blk(4)),
         3,
         CommResult::DataBlock,
         {}},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedDevice silent(19200);
        Download d(silent);
        d.doc.unit.AddChannel(std::make_unique<Sensor>(
            &d.doc.unit, 0, Sensor::PackSerial(2, 20, 30, 13), SensorType::Count, 80, 0, 1));
        BlockScript script{c.replies, {}, {}};
        // std::ref makes the download call this very script, so asked and sent stay visible here
        // rather than in a copy.
        d.download.setBlockSource(std::ref(script));
        // The arguments are the number of data blocks wanted and the start address.
        EXPECT_EQ(d.download.ReceiveData(c.blocks, 0x4000), c.result);
        // Failed cases are checked by their result alone.
        if (c.result != CommResult::Ok) continue;
        Codes expected;
        for (const int fill : c.storedFills)
            expected.insert(expected.end(), kCuBlockSize, static_cast<ReadingCode>(fill));
        EXPECT_EQ(d.codes(), expected);
        EXPECT_EQ(d.comm.view.progress.back(), 100);
    }
}

TEST(CuDownload, StartOffARecordBoundaryDropsTheBytesBeforeTheFirstChannel) {
    struct Case {
        int start;
        Codes expected;
    };
    // Three channels: positions count from the 16 KiB page, records from its start.
    const std::vector<Case> cases = {
        {0x4000, {11, 12, 20, 21, 22, 23, 24, 25}},
        {0x4001, {20, 21, 22, 23, 24, 25}},      // two bytes of the record before
        {0x4002, {12, 20, 21, 22, 23, 24, 25}},  // one byte
        {0x8003, {11, 12, 20, 21, 22, 23, 24, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        test::ScriptedDevice silent(19200);
        Download d(silent);
        for (int ch = 0; ch < 3; ++ch) {
            d.doc.unit.AddChannel(std::make_unique<Sensor>(&d.doc.unit, ch,
                                                           Sensor::PackSerial(2, 20, 30 + ch, 13),
                                                           SensorType::Count, 80, 0, 1));
        }
        d.download.setBlockSource([](int, Block& block) {
            block.fill(0xFF);
            const std::array<std::uint8_t, 8> bytes{11, 12, 20, 21, 22, 23, 24, 25};
            std::copy(bytes.begin(), bytes.end(), block.begin());
            return BlockResult{CommResult::Ok, 5};
        });
        ASSERT_EQ(d.download.ReceiveData(1, c.start), CommResult::Ok);
        EXPECT_EQ(d.codes(), c.expected);
    }
}

}  // namespace
}  // namespace vantor
