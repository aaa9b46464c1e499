/*
 * Drives TransmitterSearch with text packets from the test message builders and checks three
 * things: which entries land in a SensorGroup, what each OnPacket result reports, and how
 * foundCount moves. Each test builds a fresh search over the fixture's list_. The shared
 * sensorContext is reset around every test because one test switches on its testMode. A table test
 * feeds one packet per case and clears the list between cases. The other tests follow a
 * transmitter heard twice, an entry already present, repeaters told apart in test mode, and a
 * merged list saved to a temporary folder and loaded back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TransmitterMessageBuilder.h"
#include "base/User.h"
#include "sensors/ConversionTables.h"
#include "sensors/SensorGroup.h"
#include "sensors/TransmitterSearch.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::NewStyleMessage;
using test::OldStyleMessage;

// Or-ed into a message's path to mark it as heard over a repeater; the cases show a collection
// unit takes a packet only with this bit set, while a live PC unit takes it either way.
constexpr std::uint8_t kRepeatBit = 0x80;

// An internal sensor of kind 20, serial 11.22.
NewStyleMessage internalSensor(std::uint8_t reading = 100, std::uint8_t path = 1) {
    // Only path and the one reading are set; kind and serial come from the builder's defaults,
    // which is why every expected name starts 20.11.22.
    NewStyleMessage m;
    m.path = path;
    m.readings = {reading};
    return m;
}

// Takes the string by value and returns the altered copy. Text must hold at least seven
// characters.
std::string spoiled(std::string text) {
    text[6] = static_cast<char>(text[6] ^ 0x01);  // a serial bit the checksum covers
    return text;
}

class TransmitterSearchTest : public ::testing::Test {
protected:
    // sensorContext() is program-wide, so resetting on both sides keeps one test's testMode from
    // reaching the next.
    void SetUp() override { sensorContext().reset(); }
    void TearDown() override { sensorContext().reset(); }

    // Collects names in list order so a test can compare the whole list, order included, in one
    // EXPECT_EQ.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list_.size(); ++i) out.push_back(list_.at(i).name);
        return out;
    }

    // The list every search in a test writes into; each test gets a new fixture and so starts with
    // it empty.
    SensorGroup list_;
};

// What a packet leaves in the list and in the count, for each kind of message.
TEST_F(TransmitterSearchTest, PacketsEnterTheListByTheirRules) {
    NewStyleMessage probe;  // internal sensor with an external -40/+50 probe
    probe.flags = 0x23;
    probe.readings = {100, 120};
    NewStyleMessage repeater;  // a counter input of a small kind is a repeater
    repeater.kind = 5;
    repeater.flags = 0x0C;
    repeater.readings = {1, 2, 3, 4};
    // Differs from probe only in the repeat bit, so the last case shows both sub-channels still
    // arrive through a collection unit.
    NewStyleMessage repeatedProbe = probe;
    repeatedProbe.path = 1 | kRepeatBit;
    OldStyleMessage old;  // kind 5: an XD -40/+50 transmitter

    struct Case {
        const char* what;
        UnitType unit;
        std::string packet;
        std::vector<std::string> names;  // of the list entries, in list order
    };
    // An empty names vector means the packet was dropped; the loop then also expects a zero count
    // and no results.
    const std::vector<Case> cases = {
        {"new style, through a live PC unit",
         UnitType::LivePC,
         internalSensor().text(),
         {"20.11.22int"}},
        {"old style", UnitType::LivePC, old.text(), {"01.05.30.40ext"}},
        {"sub-channel first, then the transmitter",
         UnitType::LivePC,
         probe.text(),
         {"20.11.22ext", "20.11.22int"}},
        {"repeater", UnitType::LivePC, repeater.text(), {"05.11.22rep"}},
        {"bad checksum", UnitType::LivePC, spoiled(internalSensor().text()), {}},
        {"through a collection unit, not repeated",
         UnitType::CollectionUnit,
         internalSensor().text(),
         {}},
        {"through a collection unit, repeated",
         UnitType::CollectionUnit,
         internalSensor(100, 1 | kRepeatBit).text(),
         {"20.11.22int"}},
        {"repeated old style through a collection unit",
         UnitType::CollectionUnit,
         [] {
             OldStyleMessage m;
             m.path = 1 | kRepeatBit;
             return m.text();
         }(),
         {"01.05.30.40ext"}},
        {"sub-channels heard over a repeater through a collection unit",
         UnitType::CollectionUnit,
         repeatedProbe.text(),
         {"20.11.22ext", "20.11.22int"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an entry left by the previous case would be re-heard, which the second
        // test shows is not announced.
        list_.RemoveAll();
        TransmitterSearch search(list_, c.unit);
        const auto results = search.OnPacket(c.packet);
        EXPECT_EQ(names(), c.names);
        // Count equals the number of entries only because every entry in these cases is new to its
        // search.
        EXPECT_EQ(search.foundCount(), static_cast<int>(c.names.size()));
        // ASSERT rather than EXPECT so the loop below never walks results of the wrong length.
        ASSERT_EQ(results.size(), c.names.size());
        for (const auto& r : results) {
            EXPECT_TRUE(r.announced);
            EXPECT_TRUE(r.readingTaken);
            EXPECT_EQ(r.entry->seenInSearch, 1);
        }
    }
}

TEST_F(TransmitterSearchTest, ATransmitterHeardAgainIsAnnouncedOnceAndShowsItsNewReading) {
    TransmitterSearch search(list_, UnitType::LivePC);
    const auto first = search.OnPacket(internalSensor(100).text());
    const auto second = search.OnPacket(internalSensor(140).text());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0].announced);
    EXPECT_FALSE(second[0].announced);
    // Hearing the transmitter again updates the same entry in place instead of adding one.
    EXPECT_EQ(second[0].entry, first[0].entry);
    EXPECT_TRUE(second[0].readingTaken);
    EXPECT_EQ(list_.size(), 1u);
    EXPECT_EQ(search.foundCount(), 1);
    // Read through first[0].entry, which is the same object, so it already shows the second
    // reading: the thermistor value for 140 plus 1000.
    EXPECT_EQ(first[0].entry->latestCode, thermistorValue(SensorType::InternalMinus40, 140) + 1000);

    // A new search counts from nothing and does not announce it again.
    search.Restart();
    EXPECT_EQ(search.foundCount(), 0);
    // The entry survives Restart in list_, so it is found again but neither announced nor counted;
    // [0] assumes one result.
    EXPECT_FALSE(search.OnPacket(internalSensor(100).text())[0].announced);
    EXPECT_EQ(search.foundCount(), 0);
}

TEST_F(TransmitterSearchTest, AnEntryAlreadyInTheListKeepsItsSettingsAndIsAnnouncedOnce) {
    auto known = std::make_unique<Sensor>();
    // Packs the same kind and serial that internalSensor() sends, so the search matches this entry
    // instead of adding a new one.
    known->serialNumber = Sensor::PackSerial(20, 11, 22, 1);
    known->type = SensorType::InternalMinus40;
    known->name = "Freezer 2";
    known->channelNumber = 5;
    known->highLimit = -150;
    // The list takes ownership; entry stays a plain pointer into it for the checks below.
    Sensor* entry = list_.Add(std::move(known));

    TransmitterSearch search(list_, UnitType::LivePC);
    const auto results = search.OnPacket(internalSensor(90).text());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].entry, entry);
    EXPECT_TRUE(results[0].announced);
    EXPECT_EQ(search.foundCount(), 1);
    // Name, channel and high limit set by hand all survive the match.
    EXPECT_EQ(names(), (std::vector<std::string>{"Freezer 2"}));
    EXPECT_EQ(entry->channelNumber, 5);
    EXPECT_EQ(entry->highLimit, -150);
    // The packet's reading 90 is still copied into the known entry's raw bytes.
    EXPECT_EQ(entry->rawBytes[0], 90);
}

TEST_F(TransmitterSearchTest, InTestModeRepeatersAreKeptApartByTheirPath) {
    // Cleared again by TearDown.
    sensorContext().testMode = 1;
    NewStyleMessage repeater;
    repeater.kind = 5;
    repeater.flags = 0x0C;
    repeater.readings = {1, 2, 3, 4};
    repeater.path = 2;
    TransmitterSearch search(list_, UnitType::LivePC);
    search.OnPacket(repeater.text());
    // Same kind and serial on another path; outside test mode these would be one entry.
    repeater.path = 3;
    search.OnPacket(repeater.text());
    EXPECT_EQ(names(), (std::vector<std::string>{"05.11.22.129rep1", "05.11.22.130rep2"}));
    EXPECT_EQ(search.foundCount(), 2);
}

TEST_F(TransmitterSearchTest, SavingTheMergedListKeepsTheEntriesThatWereThere) {
    test::TempFolder folder;
    const std::string dir = folder.path().string();
    {
        SensorGroup before;
        auto kept = std::make_unique<Sensor>();
        kept->serialNumber = Sensor::PackSerial(20, 50, 60, 3);
        kept->type = SensorType::ExternalMinus40;
        kept->name = "Chiller";
        kept->channelNumber = 0;
        before.Add(std::move(kept));
        SilentUser user;
        ASSERT_EQ(before.Save(dir, user), 1);
    }
    // Load and Save return 1 on success, as every assert here uses them.
    ASSERT_EQ(list_.Load(dir), 1);
    TransmitterSearch search(list_, UnitType::LivePC);
    search.OnPacket(internalSensor().text());
    RecordingUser user;
    ASSERT_EQ(list_.Save(dir, user), 1);
    // The merged save must finish without telling the user anything.
    EXPECT_TRUE(user.messages.empty());

    SensorGroup after;
    ASSERT_EQ(after.Load(dir), 1);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at(0).name, "Chiller");
    // The loaded entry keeps first place and its channel 0; the found one is appended after it
    // with channelNumber -1.
    EXPECT_EQ(after.at(0).channelNumber, 0);
    EXPECT_EQ(after.at(1).name, "20.11.22int");
    EXPECT_EQ(after.at(1).serialNumber, Sensor::PackSerial(20, 11, 22, 1));
    EXPECT_EQ(after.at(1).channelNumber, -1);
}

}  // namespace
}  // namespace vantor
