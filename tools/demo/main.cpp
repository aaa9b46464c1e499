// vantor-demo-docs FOLDER: writes the three demonstration documents that the program
// loads in place of a unit's data in demonstration mode, each read from an emulated
// unit over a simulated cable: "democdu.vtd" (a collection unit), "demosen.vtd" (an XB
// recorder) and "demo-xc.vtd" (an XC recorder); and the demonstration set-ups that a
// recorder set-up starts from in demonstration mode: "demosetup." + the serial text of
// a recorder not yet read (XB) and "demo.su1" (XC). Each recording holds days of
// readings on named channels with alarm limits and a note. The output is the same on
// every run.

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
#include "emulators/XbRecorder.h"
#include "emulators/XcRecorder.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "recorders/RecorderRequest.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"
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

// A recorder's demonstration document: the emulated recorder read over a simulated
// cable as "&Read XB" / "Rea&d XC" read one, and its settings kept as the
// demonstration set-up file that a set-up in demonstration mode starts from.
bool writeRecorderDocument(const fs::path& folder, ToolUser& user, Device& recorder,
                           UnitType unitType, const std::string& setupFileName, int noteRecord,
                           const char* note) {
    SimulatedOpener opener(recorder);
    CommSettings comm;
    HiddenSessionView view;
    const FixedClock clock(kEnd);
    Logdata doc(clock, user);
    const RecorderRequest request(opener, comm, user, view, clock);
    const RecorderReadResult read =
        unitType == UnitType::XB ? ReadXB(request, doc) : ReadXC(request, doc);
    if (read.outcome.result != 1) {
        std::fprintf(stderr, "vantor-demo-docs: the emulated recorder could not be read\n");
        return false;
    }
    ReadOutcome outcome = read.outcome;
    outcome.manual = false;  // nobody asked for it: nothing to tell a person
    const NewDocumentResult finished = FinishNewDocument(doc, outcome, DocumentEnvironment{});
    if (finished.step == NewDocumentStep::Failed) return false;
    doc.notes.SetNote(noteRecord, note, CNote::kNoLevel);
    doc.display.showGrid = 1;
    if (!save(doc, folder / DemonstrationFileName(unitType))) return false;

    const fs::path setup = folder / setupFileName;
    if (!SaveSetupFile(setup.string(), doc.unit, SensorGroup{}, user)) return false;
    std::printf("%s: the set-up of %s\n", setup.string().c_str(), doc.unit.SerialText().c_str());
    return true;
}

bool writeXbDocument(const fs::path& folder, ToolUser& user) {
    XbConfig config = XbConfig::demonstration();
    config.moveClockTo(kEnd);
    XbRecorderDevice recorder(config);
    // A set-up in demonstration mode starts from the unit of a recorder not yet read.
    Logger blank;
    blank.unitType = UnitType::XB;
    return writeRecorderDocument(folder, user, recorder, UnitType::XB,
                                 "demosetup." + blank.SerialText(), config.records / 2,
                                 "Chiller door propped open for cleaning");
}

bool writeXcDocument(const fs::path& folder, ToolUser& user) {
    XcConfig config = XcConfig::demonstration();
    config.endRecordingAt(kEnd);
    XcRecorderDevice recorder(config);
    return writeRecorderDocument(folder, user, recorder, UnitType::XC, "demo.su1",
                                 static_cast<int>(config.readings.size()) / 2,
                                 "Delivery checked in at the cold room");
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
    ok = writeXbDocument(folder, user) && ok;
    ok = writeXcDocument(folder, user) && ok;
    return ok ? 0 : 1;
}
