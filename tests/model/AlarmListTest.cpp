/*
 * Tests for storing and loading alarms. They cover the byte layout of one record, the list body
 * that ends in a kind-0 terminator record, the tail-first `FindLatest` search, the texts
 * `FormatEvent` builds, the `vt.ala` file that `AppAlarmList` saves and loads, and the constructor
 * that raises an alarm from a unit, sensor and document. `written` turns any serializing call into
 * bytes so bodies can be built and compared. `kTerminator` is the expected end record for a save
 * time of 0x01020304. Loading tests first add a throwaway alarm, so they can show that loading
 * replaces what the list held.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/AlarmList.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"
#include "shell/TimeZone.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Every alarm here is raised at this time, and `FormatEvent` results are read in UTC.
constexpr Time kRaised = 1614852000;  // 2021-03-04 10:00:00 UTC

// The left side is taken by value, so joining builds a new byte vector and leaves both operands as
// they were.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The callback writes through an `ArchiveWriter` into a string stream, and the stream's contents
// come back as bytes. Tests can then compare bodies exactly or splice them into files.
template <typename Write>
Bytes written(Write write) {
    std::ostringstream out;
    ArchiveWriter archive(out);
    write(archive);
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

// The terminator record raised at 0x01020304.
const Bytes kTerminator{0,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    0x60,
                        0x79, 0xFE, 0xFF, 0, 0,    0,    0,    0,    0, 0x04, 0x03, 0x02, 0x01,
                        0,    0,    0,    0, 0,    0,    0,    0,    0, 0,    0,    0};

// Only kind, channel and raised time are set; every other field keeps the `Alarm` default.
std::unique_ptr<Alarm> alarmOf(int kind, int channel, Time raised) {
    auto alarm = std::make_unique<Alarm>(raised);
    alarm->kind = kind;
    alarm->channel = channel;
    return alarm;
}

// Every stored field differs from the defaults; the unstored ones are filled too.
std::unique_ptr<Alarm> fullAlarm(int kind, Time raised) {
    // Channel 5 and the values below are chosen to differ from the defaults, so a field that is
    // lost in a round trip shows up.
    auto alarm = alarmOf(kind, 5, raised);
    alarm->critical = 128;
    alarm->value = -3;
    alarm->serialNumber = 0xC0000004u;
    alarm->portNumber = 7;
    alarm->projectName = "Cold store";
    alarm->fileName = "night.vtd";
    alarm->valueText = " -0.3 C";
    alarm->description = "Freezer 2";
    alarm->endTime = raised + 600;
    alarm->acknowledgedTime = 0xF0000000u;
    return alarm;
}

TEST(AlarmRecord, FieldsAreStoredInFileOrder) {
    Alarm alarm(0x11223344);
    alarm.serialNumber = 0x01020304;
    alarm.channel = 5;
    alarm.kind = kAlarmKindAlarm;
    alarm.value = -3;
    alarm.projectName = "P1";
    alarm.fileName = "f.vtd";
    alarm.endTime = 0x55667788;
    alarm.acknowledgedTime = 0x0A0B0C0D;
    alarm.critical = 128;
    const Bytes expected{0x04, 0x03, 0x02, 0x01, 0x05, 0,    0,    0,    0xC7, 0x4E, 0,    0,
                         0xFD, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    2,    'P',  '1',  5,
                         'f',  '.',  'v',  't',  'd',  0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66,
                         0x55, 0x0D, 0x0C, 0x0B, 0x0A, 0x80, 0,    0,    0};
    // The whole byte sequence is compared, so any change in field order or width fails this test.
    EXPECT_EQ(written([&](ArchiveWriter& w) { alarm.Serialize(w); }), expected);
}

TEST(AlarmListBody, EmptyListIsOneTerminatorRecord) {
    const AlarmList empty;
    const Bytes body = written([&](ArchiveWriter& w) { empty.Serialize(w, 0x01020304); });
    // An empty list is written as nothing but the 38-byte terminator, with the save time passed to
    // `Serialize` inside it.
    EXPECT_EQ(body.size(), 38u);
    EXPECT_EQ(body, kTerminator);

    AlarmList loaded;
    loaded.AddAlarm(alarmOf(kAlarmKindTest, 1, 5));
    std::istringstream in(std::string(body.begin(), body.end()));
    ArchiveReader archive(in);
    // Loading replaces the throwaway alarm added above instead of appending to it, and it reads
    // the body to its last byte.
    loaded.Serialize(archive);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(archive.atEnd());
}

// Reading stops at the first kind-0 record. Later records, including a proper terminator, are left
// in the archive.
TEST(AlarmListBody, KindZeroEndsTheListWhereItStands) {
    Alarm stop(kRaised);
    stop.channel = 4;  // a kind-0 record ends the list whatever else it holds
    const Bytes body = written([&](ArchiveWriter& w) {
        fullAlarm(kAlarmKindAlarm, kRaised)->Serialize(w);
        stop.Serialize(w);
        fullAlarm(kAlarmKindTimer, kRaised + 60)->Serialize(w);
        Alarm(kRaised).Serialize(w);
    });
    AlarmList loaded;
    std::istringstream in(std::string(body.begin(), body.end()));
    ArchiveReader archive(in);
    loaded.Serialize(archive);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(0).kind, kAlarmKindAlarm);
    // The reader stopped right after the kind-0 record: the next record is unread.
    Alarm next;
    next.Serialize(archive);
    EXPECT_EQ(next.kind, kAlarmKindTimer);
}

TEST(AlarmListBody, EndingBeforeTheTerminatorIsAnErrorAndLeavesTheListEmpty) {
    const Bytes body = written([&](ArchiveWriter& w) {
        fullAlarm(kAlarmKindAlarm, kRaised)->Serialize(w);
        // A bare dword stands where the terminator should be, so the body ends before the
        // terminator is complete. The load throws, and the list is emptied, losing even the alarm
        // it held before.
        w.writeDword(0);
    });
    AlarmList loaded;
    loaded.AddAlarm(alarmOf(kAlarmKindTest, 1, 5));
    std::istringstream in(std::string(body.begin(), body.end()));
    ArchiveReader archive(in);
    EXPECT_THROW(loaded.Serialize(archive), ArchiveError);
    EXPECT_TRUE(loaded.empty());
}

// `FindLatest` walks from the last alarm added toward the first. It returns the first one on the
// channel raised at or before the time. Case {2, 299}: index 4, raised at 300, is too late, so
// index 2 at 200 is found. Case {2, 200} shows that equal times match. Case {3, 1000} finds index
// 5 (raised at 50) before index 3 (raised at 250), because order of adding wins over raised time.
TEST(AlarmList, FindLatestSearchesFromTheTail) {
    AlarmList list;
    list.AddAlarm(alarmOf(kAlarmKindAlarm, 2, 100));            // 0
    list.AddAlarm(alarmOf(kAlarmKindAllSignalsLost, -1, 150));  // 1
    list.AddAlarm(alarmOf(kAlarmKindAlarm, 2, 200));            // 2
    list.AddAlarm(alarmOf(kAlarmKindAlarm, 3, 250));            // 3
    list.AddAlarm(alarmOf(kAlarmKindAlarm, 2, 300));            // 4
    list.AddAlarm(alarmOf(kAlarmKindAlarm, 3, 50));             // 5: older, added later
    const struct {
        int channel;
        Time time;
        std::optional<std::size_t> found;
    } cases[] = {
        {2, 300, 4},           {2, 299, 2},           {2, 200, 2},
        {2, 99, std::nullopt}, {-1, 1000, 1},         {-1, 149, std::nullopt},
        {3, 1000, 5},          {3, 49, std::nullopt}, {4, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " time " << c.time);
        const Alarm* found = list.FindLatest(c.channel, c.time);
        EXPECT_EQ(found, c.found ? &list.at(*c.found) : nullptr);
    }
    // After clearing the list, nothing is found even for a channel that had alarms.
    list.RemoveAllAlarms();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.FindLatest(2, 1000), nullptr);
}

struct EventCase {
    // An end of 0 makes the event open: its texts then run to `reference`, marked with "->" and
    // "++".
    Time end;  // 0: still open
    Time reference;
    Time acknowledged;
    const char* until;
    const char* duration;
    const char* ack;
};

class AlarmFormatEvent : public ::testing::TestWithParam<EventCase> {
protected:
    TimeZone utc{"UTC0"};
};

TEST_P(AlarmFormatEvent, GivesUntilDurationAndAcknowledgement) {
    const auto& c = GetParam();
    Alarm alarm(kRaised);
    alarm.kind = kAlarmKindAlarm;
    alarm.endTime = c.end;
    alarm.acknowledgedTime = c.acknowledged;
    const Alarm::EventTexts texts = alarm.FormatEvent(c.reference);
    EXPECT_EQ(texts.until, c.until);
    EXPECT_EQ(texts.duration, c.duration);
    EXPECT_EQ(texts.acknowledged, c.ack);
    EXPECT_EQ(alarm.endTime, c.end);  // an open event stays open
}

// For a closed event, the duration is end minus raised time. 93900 s is 26 h 5 min, so "1d
// 02hr:05min", ending 26 h 5 min after the 10:00 start. 7500 s gives " 02hr:05min". Ten days plus
// 59 s shows "10d 00hr:00min", so seconds are dropped. An acknowledged time of 0 shows "----". The
// third case shows that the reference is ignored once the event has an end.
INSTANTIATE_TEST_SUITE_P(
    Events, AlarmFormatEvent,
    ::testing::Values(
        EventCase{kRaised + 93900, 0, 0, "12:05, 05 Mar", "1d 02hr:05min", "----"},
        EventCase{kRaised + 7500, 0, kRaised + 600, "12:05, 04 Mar", " 02hr:05min",
                  "10:10, 04 Mar"},
        EventCase{kRaised + 300, kRaised, 0, "10:05, 04 Mar", "   05min", "----"},
        EventCase{kRaised + 10 * 86400 + 59, 0, 0, "10:00, 14 Mar", "10d 00hr:00min", "----"},
        EventCase{kRaised + 3600, 0, 0, "11:00, 04 Mar", " 01hr:00min", "----"},
        EventCase{0, kRaised + 93900, 0, "12:05, 05 Mar->", "1d 02hr:05min++", "----"},
        EventCase{0, kRaised + 300, kRaised + 60, "10:05, 04 Mar->", "   05min++", "10:01, 04 Mar"},
        // A reference before the start (the clock was set back) shows no time.
        EventCase{0, kRaised - 120, 0, "09:58, 04 Mar->", "   00min++", "----"}));

// `SaveToFile` and `LoadFromFile` take a folder, and the file in it is always named `vt.ala`.
class AlarmFile : public ::testing::Test {
protected:
    std::string path() const { return (folder / "vt.ala").string(); }
    Bytes fileBytes() const {
        std::ifstream in(path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const Bytes& bytes) const {
        std::ofstream out(path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    test::TempFolder temp;
    fs::path folder = temp.path();
    RecordingUser user;
};

TEST_F(AlarmFile, EmptyListIsTheFormatWordAndATerminator) {
    const AppAlarmList empty;
    ASSERT_TRUE(empty.SaveToFile(folder.string(), 0x01020304, user));
    EXPECT_TRUE(user.messages.empty());
    // The file is a two-byte format word followed by the same terminator a list body ends with.
    EXPECT_EQ(fileBytes(), (Bytes{0x1F, 0x00} + kTerminator));
}

TEST_F(AlarmFile, RoundTripKeepsTheStoredFields) {
    AppAlarmList list;
    list.AddAlarm(fullAlarm(kAlarmKindAlarm, kRaised));
    auto open = fullAlarm(kAlarmKindAllSignalsLost, kRaised + 60);
    open->channel = -1;
    open->endTime = 0;
    open->acknowledgedTime = 0;
    list.AddAlarm(std::move(open));
    // The save time is written into the terminator; the stored alarm times are kept as they were.
    ASSERT_TRUE(list.SaveToFile(folder.string(), kRaised + 3600, user));

    AppAlarmList loaded;
    loaded.AddAlarm(alarmOf(kAlarmKindTest, 1, 5));
    loaded.LoadFromFile(folder.string());
    // Equal sizes also show that the throwaway alarm was replaced and not kept.
    ASSERT_EQ(loaded.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const Alarm& a = list.at(i);
        const Alarm& b = loaded.at(i);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.channel, a.channel);
        EXPECT_EQ(b.critical, a.critical);
        EXPECT_EQ(b.value, a.value);
        EXPECT_EQ(b.serialNumber, a.serialNumber);
        EXPECT_EQ(b.projectName, a.projectName);
        EXPECT_EQ(b.fileName, a.fileName);
        EXPECT_EQ(b.raisedTime, a.raisedTime);
        EXPECT_EQ(b.endTime, a.endTime);
        EXPECT_EQ(b.acknowledgedTime, a.acknowledgedTime);
        // Value text, description, port and document are not stored, so after loading they are
        // empty, zero or null.
        EXPECT_EQ(b.valueText, "");
        EXPECT_EQ(b.description, "");
        EXPECT_EQ(b.portNumber, 0);
        EXPECT_EQ(b.document, nullptr);
    }
}

TEST_F(AlarmFile, SavingIntoAMissingFolderTellsThePath) {
    AppAlarmList list;
    list.AddAlarm(fullAlarm(kAlarmKindAlarm, kRaised));
    const fs::path missing = folder / "gone";
    // The save fails without creating the folder. The user is told the full file path and the
    // system's reason, and the list in memory is left as it was.
    EXPECT_FALSE(list.SaveToFile(missing.string(), kRaised, user));
    EXPECT_EQ(user.messages,
              (std::vector<std::string>{"Cannot save file " + (missing / "vt.ala").string() +
                                        "\nReason: No such file or directory"}));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(fs::exists(missing));
}

// Each broken file, and a missing one, leaves the list empty, dropping the alarm it held. Loading
// from a file raises no error, unlike `Serialize` on an archive.
TEST_F(AlarmFile, UnreadableFilesLoadAsAnEmptyList) {
    const Bytes oneAlarm =
        written([](ArchiveWriter& w) { fullAlarm(kAlarmKindAlarm, kRaised)->Serialize(w); });
    const struct {
        const char* name;
        std::optional<Bytes> file;  // nullopt: no file
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", Bytes{}},
        {"format word only", Bytes{0x1F, 0x00}},
        {"no terminator", Bytes{0x1F, 0x00} + oneAlarm},
        {"cut inside a record", Bytes{0x1F, 0x00} + Bytes(oneAlarm.begin(), oneAlarm.begin() + 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path());
        if (c.file) writeFile(*c.file);
        AppAlarmList list;
        list.AddAlarm(alarmOf(kAlarmKindTest, 1, 5));
        list.LoadFromFile(folder.string());
        EXPECT_TRUE(list.empty());
    }
}

// A different format word still loads, since only the records after it are read.
TEST_F(AlarmFile, FormatWordIsNotExamined) {
    writeFile(Bytes{0x07, 0x00} +
              written([](ArchiveWriter& w) { fullAlarm(kAlarmKindTimer, kRaised)->Serialize(w); }) +
              kTerminator);
    AppAlarmList list;
    list.LoadFromFile(folder.string());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).kind, kAlarmKindTimer);
}

// --- the event constructor ------------------------------------------------------

constexpr Time kNow = kRaised + 7200;
// The serial number every event below is raised for.
constexpr std::uint32_t kSerial = 0x40000123u;

std::unique_ptr<Sensor> channelSensor(int channel, int critical) {
    auto sensor = std::make_unique<Sensor>(nullptr, channel, 0x0A140000u,
                                           SensorType::InternalMinus40, 80, 0, 10);
    sensor->criticalAlarm = critical;
    // `latestCode` matters only to a live document; elsewhere the value comes from the recording.
    sensor->latestCode = 1500;  // value 500 if it were taken
    return sensor;
}

// Checks the fields the constructor sets the same way whatever the kind: the port and serial
// passed in, the document, and open, unacknowledged, with no texts.
void expectFreshEvent(const Alarm& alarm, int port, Logdata* doc) {
    EXPECT_EQ(alarm.portNumber, port);
    EXPECT_EQ(alarm.serialNumber, kSerial);
    EXPECT_EQ(alarm.document, doc);
    EXPECT_EQ(alarm.reserved, 0);
    EXPECT_EQ(alarm.endTime, 0);
    EXPECT_EQ(alarm.acknowledgedTime, 0);
    EXPECT_TRUE(alarm.fileName.empty() && alarm.projectName.empty());
    EXPECT_TRUE(alarm.valueText.empty() && alarm.description.empty());
}

// Without a document, the alarm is raised at the `now` argument and carries no value. An
// all-signals-lost event always has critical 1, whatever the sensor says. Without a sensor, the
// channel is -1.
TEST(AlarmEvent, WithoutADocumentIsRaisedNowWithoutAValue) {
    const struct {
        int kind;
        std::optional<int> sensorCritical;  // nullopt: no sensor
        int channel;
        int critical;
    } cases[] = {
        {kAlarmKindAlarm, 0, 4, 0},
        {kAlarmKindAlarm, 128, 4, 128},  // the unit's flag is kept as it stands
        {kAlarmKindAllSignalsLost, 0, 4, 1},
        {kAlarmKindAllSignalsLost, std::nullopt, -1, 1},
        {kAlarmKindTimer, std::nullopt, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " channel " << c.channel);
        auto sensor = c.sensorCritical ? channelSensor(4, *c.sensorCritical) : nullptr;
        // The arguments are port, kind, serial, sensor, document and now.
        const Alarm alarm(2, c.kind, kSerial, sensor.get(), nullptr, kNow);
        EXPECT_EQ(alarm.kind, c.kind);
        EXPECT_EQ(alarm.channel, c.channel);
        EXPECT_EQ(alarm.critical, c.critical);
        EXPECT_EQ(alarm.value, ValueNoSignal);
        EXPECT_EQ(alarm.raisedTime, kNow);
        expectFreshEvent(alarm, 2, nullptr);
    }
}

// A recording of one temperature channel: record 1 reads 100, record 2 reads 234.
class AlarmEventDocument : public ::testing::Test {
protected:
    // Builds one channel with three codes, the last being the end-of-data code. A time base of 60
    // s records starting at `kRaised` is laid over them. The views are then pointed at record 2,
    // which puts the cursor at `kRaised + 60`.
    void SetUp() override {
        doc.ResetData();
        sensor = doc.unit.AddChannel(channelSensor(3, 0));
        doc.RewindFill();
        for (ReadingCode code : {ReadingCode{1100}, ReadingCode{1234}, kEndOfData})
            doc.AppendCode(code);
        doc.RebuildTimeBase(kRaised, 60, 60);
        doc.pointViewsAt(2);
    }

    // The clock and user are declared before `doc` because `doc` is built with them, and members
    // are built in declaration order.
    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};
    Sensor* sensor = nullptr;
};

// An ordinary document raises the alarm at the cursor's time and takes record 2's value, 234.
// `kNow` is ignored.
TEST_F(AlarmEventDocument, OrdinaryDocumentGivesTheRecordUnderTheCursor) {
    ASSERT_EQ(doc.display.cursorTime, kRaised + 60);
    const Alarm alarm(0, kAlarmKindAlarm, kSerial, sensor, &doc, kNow);
    EXPECT_EQ(alarm.raisedTime, kRaised + 60);
    EXPECT_EQ(alarm.value, 234);
    EXPECT_EQ(alarm.channel, 3);
    expectFreshEvent(alarm, 0, &doc);

    // A unit event without a sensor still takes the cursor time, but it has no value, and its
    // critical flag is forced to 1.
    const Alarm unitEvent(0, kAlarmKindAllSignalsLost, kSerial, nullptr, &doc, kNow);
    EXPECT_EQ(unitEvent.raisedTime, kRaised + 60);
    EXPECT_EQ(unitEvent.value, ValueNoSignal);
    EXPECT_EQ(unitEvent.critical, 1);
}

// Once the document is live, the alarm takes the `now` argument and the sensor's latest reading
// instead of the record under the cursor.
TEST_F(AlarmEventDocument, LiveDocumentGivesTheLatestReadingNow) {
    doc.unit.live = 1;
    const Alarm alarm(1, kAlarmKindAlarm, kSerial, sensor, &doc, kNow);
    EXPECT_EQ(alarm.raisedTime, kNow);
    EXPECT_EQ(alarm.value, 500);
    EXPECT_EQ(alarm.channel, 3);
    expectFreshEvent(alarm, 1, &doc);
}

}  // namespace
}  // namespace vantor
