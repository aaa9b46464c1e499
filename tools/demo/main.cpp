// vantor-demo-docs FOLDER: writes the three demonstration documents that the program
// loads in place of a unit's data in demonstration mode: "democdu.vtd" (a collection
// unit's recording, read from the emulated unit over a simulated cable), "demosen.vtd"
// (an XB recorder) and "demo-xc.vtd" (an XC recorder). Each holds a few days of
// readings on named channels with alarm limits, one excursion above a limit and a
// note. The output is the same on every run.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/User.h"
#include "comms/CommSettings.h"
#include "comms/PortTable.h"
#include "comms/SessionView.h"
#include "comms/cu/ReadCollectionUnit.h"
#include "emulators/CollectionUnit.h"
#include "emulators/SimulatedLink.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "sensors/Sensor.h"
#include "sensors/SensorUnit.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// The recordings end on 12 March 2026 at 09:00 (UTC: the tool runs in UTC so that the
// unit's calendar clock and the PC's time agree).
constexpr Time kEnd = 1'773'306'000;
constexpr double kPi = 3.14159265358979323846;

// One record's value of a channel that swings once a day around `mid`, with a small
// ripple, and rises to `peak` during records [from, to).
int dailyWave(int record, int recordsPerDay, int mid, int swing, int from = 0, int to = 0,
              int peak = 0) {
    const double day = std::sin(2.0 * kPi * record / recordsPerDay);
    const double ripple = std::sin(2.0 * kPi * record / 7.0) * 0.15;
    int value = mid + static_cast<int>(std::lround(swing * (day + ripple)));
    if (record >= from && record < to) {
        // Up and back down in a triangle over the excursion.
        const int half = (to - from) / 2;
        const int step = record - from < half ? record - from + 1 : to - record;
        value += (peak - value) * step / std::max(half, 1);
    }
    return value;
}

// A forwarding link, so that every conversation of the download talks over the one
// simulated line (whose clock must not start again).
class SharedLine final : public Link {
public:
    explicit SharedLine(SimulatedLink& line) : line_(line) {}
    std::string name() const override { return line_.name(); }
    std::size_t write(std::span<const std::uint8_t> b) override { return line_.write(b); }
    std::size_t txQueued() override { return line_.txQueued(); }
    bool drain(Millis t) override { return line_.drain(t); }
    int readByte() override { return line_.readByte(); }
    std::size_t rxAvailable() override { return line_.rxAvailable(); }
    bool waitForData(Millis t) override { return line_.waitForData(t); }
    void purgeRx() override { line_.purgeRx(); }
    void purgeTx() override { line_.purgeTx(); }
    bool setLine(const LineSettings& s) override { return line_.setLine(s); }
    LineSettings line() const override { return line_.line(); }
    bool setDtr(bool on) override { return line_.setDtr(on); }
    bool setRts(bool on) override { return line_.setRts(on); }
    bool setBreak(bool on) override { return line_.setBreak(on); }
    Micros now() override { return line_.now(); }
    void sleep(Micros d) override { line_.sleep(d); }

private:
    SimulatedLink& line_;
};

class SimulatedOpener final : public PortOpener {
public:
    explicit SimulatedOpener(Device& device) : line_(device, "emulated collection unit") {}
    std::unique_ptr<Link> open(int, const LineSettings& settings, PortOpenError& error) override {
        error = {};
        line_.setLine(settings);
        return std::make_unique<SharedLine>(line_);
    }
    std::string deviceName(int) const override { return line_.name(); }

private:
    SimulatedLink line_;
};

// Tells what the core reports on standard error, so a surprise shows in the build log.
class ToolUser final : public User {
public:
    void message(std::string_view text) override {
        std::fprintf(stderr, "vantor-demo-docs: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        ++messages;
    }
    bool askYesNo(std::string_view q) override {
        message(q);
        return false;
    }
    bool askRetryCancel(std::string_view q) override {
        message(q);
        return false;
    }
    int messages = 0;
};

bool save(Logdata& doc, const fs::path& path) {
    doc.RebuildAlarms();
    if (!saveDocumentFile(doc, path.string())) return false;
    std::printf("%s: %d records, %d channels, %zu alarm records\n", path.string().c_str(),
                doc.recordCount, doc.channelCount(), doc.alarms.size());
    return true;
}

// --- the collection unit -------------------------------------------------------------

CuConfig collectionUnit() {
    constexpr int kInterval = 600;  // 10 minutes
    constexpr int kPerDay = 86400 / kInterval;
    CuConfig c = CuConfig::demonstration();
    c.interval = kInterval;
    c.records = 3 * kPerDay;
    c.clock = kEnd;
    c.unitTexts[0] = "Demonstration Store";
    // The chiller (5.0 degrees at most) warms to 7.5 degrees for two hours on the
    // second afternoon: its alarm is raised and ends.
    CuChannel& chiller = c.channels[2];
    const int from = kPerDay + 14 * 6;
    for (int r = 0; r < c.records; ++r)
        chiller.values.push_back(dailyWave(r, kPerDay, 25, 10, from, from + 12, 75));
    return c;
}

bool writeCollectionUnitDocument(const fs::path& folder, ToolUser& user) {
    const CuConfig config = collectionUnit();
    CollectionUnit unit(config);
    SimulatedOpener opener(unit);
    CommSettings comm;
    comm.cuPort = 1;
    HiddenSessionView view;
    MemoryStore store;  // the build machine's settings are not touched

    const FixedClock clock(kEnd);
    Logdata doc(clock, user);
    const CuReadResult read =
        ReadCollectionUnit(CuReadRequest(opener, comm, user, view, store), doc);
    if (read.result != CommResult::Ok) {
        std::fprintf(stderr, "vantor-demo-docs: the emulated unit could not be read\n");
        return false;
    }
    DocumentEnvironment env;
    ReadOutcome outcome = read.outcome;
    outcome.manual = false;  // nobody asked for it: nothing to tell a person
    const NewDocumentResult finished = FinishNewDocument(doc, outcome, env);
    if (finished.step == NewDocumentStep::Failed) return false;
    const int from = config.records / 3 + 14 * 6;
    doc.notes.SetNote(from + 1, "Chiller door left open during delivery", CNote::kNoLevel);
    doc.display.showGrid = 1;  // the demonstration shows the graph with its grid
    return save(doc, folder / DemonstrationFileName(UnitType::CollectionUnit));
}

// --- the recorders -------------------------------------------------------------------

struct ChannelPlan {
    const char* name;
    SensorType type;
    int high;
    int low;
    int mid;
    int swing;
};

// A recorder's recording built reading by reading, as the recorder stores it: one
// byte a reading, turned into a code by the channel's own conversion.
bool writeRecorderDocument(const fs::path& folder, ToolUser& user, UnitType unitType, int serial,
                           int interval, int days, const std::vector<ChannelPlan>& plans,
                           int excursionChannel, int excursionPeak, const char* note) {
    const FixedClock clock(kEnd);
    Logdata doc(clock, user);
    doc.ResetData();
    doc.unit.unitType = unitType;
    doc.unit.interval = interval;
    doc.unit.serialNumber = serial;
    doc.unit.projectName = "Demonstration Store";
    doc.unit.operatorName = "Duty Manager";
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const ChannelPlan& p = plans[i];
        const int channel = static_cast<int>(i);
        auto sensor = std::make_unique<Sensor>(
            &doc.unit, channel, Sensor::PackSerial(0, 0, channel, storedNumber(p.type)), p.type,
            p.high, p.low, 10);
        sensor->SetName(p.name);
        sensor->zone = 1;
        doc.unit.AddChannel(std::move(sensor));
    }
    doc.unit.Renumber();

    const int perDay = 86400 / interval;
    const int records = days * perDay;
    const int from = perDay + perDay * 14 / 24;   // the second afternoon
    const int length = std::max(perDay / 12, 4);  // about two hours
    for (int r = 0; r < records; ++r) {
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const ChannelPlan& p = plans[i];
            const bool hot = static_cast<int>(i) == excursionChannel;
            // Each channel's day starts at another hour.
            const int value = dailyWave(r + static_cast<int>(i) * perDay / 5, perDay, p.mid,
                                        p.swing, hot ? from + static_cast<int>(i) * perDay / 5 : 0,
                                        hot ? from + length + static_cast<int>(i) * perDay / 5 : 0,
                                        excursionPeak);
            Sensor& sensor = doc.unit.at(i);
            doc.AppendCode(sensor.ByteToCode(sensor.ValueToByte(value)));
        }
    }
    doc.AppendCode(kEndOfData);
    doc.startTime = kEnd - static_cast<Time>(records - 1) * interval;
    doc.unit.setupTime = doc.startTime;

    DocumentEnvironment env;
    const NewDocumentResult finished =
        FinishNewDocument(doc, ReadOutcome{1, false, false, kEnd}, env);
    if (finished.step == NewDocumentStep::Failed) return false;
    doc.notes.SetNote(from + length / 2, note, CNote::kNoLevel);
    return save(doc, folder / DemonstrationFileName(unitType));
}

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
    using namespace vantor;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-demo-docs FOLDER\n");
        return 2;
    }
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const fs::path folder(argv[1]);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "vantor-demo-docs: %s: %s\n", folder.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    ToolUser user;
    bool ok = writeCollectionUnitDocument(folder, user);
    ok = writeRecorderDocument(folder, user, UnitType::XB, 0x2417, 900, 4,
                               {{"Freezer Room", SensorType::InternalMinus40, -150, -300, -220, 20},
                                {"Chill Store", SensorType::InternalMinus40, 50, 0, 25, 8},
                                {"Produce", SensorType::InternalMinus40, 100, 20, 60, 12},
                                {"Dispatch Bay", SensorType::InternalMinus40, 150, 0, 80, 25}},
                               1, 85, "Compressor serviced") &&
         ok;
    ok = writeRecorderDocument(folder, user, UnitType::XC, 0x1103, 300, 3,
                               {{"Delivery Van 3", SensorType::InternalMinus40, 80, 0, 40, 15}}, 0,
                               120, "Van doors open at the depot") &&
         ok;
    return ok ? 0 : 1;
}
