#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/ProgramTaker.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuProgram.h"
#include "comms/cu/CuProgramFile.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "emulators/CollectionUnit.h"
#include "emulators/HayesModem.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

// Serial number given to both the taker or emulator and the unit record; the last test also finds
// it in the set-up image as variable 1.
constexpr int kCode = 1234;
namespace fs = std::filesystem;

using test::appDirectory;
using test::imageOf;
using test::programFile;
using test::writeFile;

// Sizes one below, at and one above 32769, plus empty and 64 KiB files: only exactly 32769 bytes
// parses.
TEST(CuProgramFile, OnlyAFileOfTheExactSizeIsAProgram) {
    struct Case {
        std::size_t size;
        int error;
    };
    for (const Case c :
         {Case{0, str::BadBinaryFile}, Case{32768, str::BadBinaryFile}, Case{32769, 0},
          Case{32770, str::BadBinaryFile}, Case{65536, str::BadBinaryFile}}) {
        // Names the size in any failure, since every case runs in one test.
        SCOPED_TRACE(c.size);
        const std::vector<std::uint8_t> file = programFile(c.size, 3);
        const CuProgramFile parsed = ParseProgramFile(file);
        EXPECT_EQ(parsed.error, c.error);
        // ASSERT rather than EXPECT, because the checks below dereference image, which a failed
        // parse does not provide.
        ASSERT_EQ(parsed.ok(), c.error == 0);
        if (!parsed.ok()) continue;
        EXPECT_EQ(std::vector<std::uint8_t>(parsed.image->bytes.begin(), parsed.image->bytes.end()),
                  imageOf(file));
        // The version is taken from file bytes 1 and 2, and image byte 0 equals file byte 1 (next
        // test), so the image starts one byte into the file.
        EXPECT_EQ(parsed.image->versionMajor(), file[1]);
        EXPECT_EQ(parsed.image->versionMinor(), file[2]);
    }
}

// Standard reads cu.cod and Series100 reads cu100.cod from the given folder; a missing file
// reports FileNotFound.
TEST(CuProgramFile, EachModelHasItsFileInTheInstallationFolder) {
    const fs::path dir = appDirectory();
    EXPECT_EQ(LoadProgramFile(dir.string(), CuModel::Standard).error, str::FileNotFound);

    writeFile(dir / "cu.cod", programFile(32769, 1));
    writeFile(dir / "cu100.cod", programFile(32769, 2));
    const CuProgramFile standard = LoadProgramFile(dir.string(), CuModel::Standard);
    const CuProgramFile series100 = LoadProgramFile(dir.string(), CuModel::Series100);
    ASSERT_TRUE(standard.ok() && series100.ok());
    EXPECT_EQ(standard.image->bytes[0], programFile(32769, 1)[1]);
    EXPECT_EQ(series100.image->bytes[0], programFile(32769, 2)[1]);

    // Spoiling cu.cod breaks only the Standard load; cu100.cod still parses.
    writeFile(dir / "cu.cod", programFile(32770, 1));
    EXPECT_EQ(LoadProgramFile(dir.string(), CuModel::Standard).error, str::BadBinaryFile);
    // The read-time version check gets the image, or nothing for a file it cannot use.
    const auto images = ProgramImagesIn(dir.string());
    // The lookup returns an empty optional for the model whose file is unusable, while the other
    // model still gets its image.
    EXPECT_FALSE(images(CuModel::Standard).has_value());
    EXPECT_EQ(images(CuModel::Series100), imageOf(programFile(32769, 2)));
}

// An upgrade of the unit on COM1 at 19200 baud, with program files in a folder of its
// own and every question answered `answer`.
struct UpgradeRun {
    // Members are built in declaration order, and the initializer list follows it: line wraps
    // taker and comm wraps line, so reordering the fields would hand them unbuilt objects.
    explicit UpgradeRun(test::ProgramFaults faults = {}, bool answer = true)
        : taker(kCode, 19200, std::move(faults)),
          line(taker),
          comm(line, UnitType::CollectionUnit, answer),
          dir(appDirectory()) {
        // The unit record must match the taker's code and baud rate; a cable connection keeps the
        // radio warning out of the questions.
        comm.unit.serialNumber = kCode;
        comm.unit.baudRate = 19200;
        comm.unit.connection = ConnectionKind::Cable;
        writeFile(dir / "cu.cod", standardFile);
        writeFile(dir / "cu100.cod", series100File);
        choices.appDirectory = dir.string();
    }

    // Each call builds a new CuProgram over the same session and choices, so one UpgradeRun should
    // be run only once.
    CommResult run() { return CuProgram(comm.session, choices).SendUpgrade(); }
    // Each write command starts a new upload attempt, so this counts attempts.
    int writeCommands() const { return static_cast<int>(taker.writeCommandsAt.size()); }

    std::vector<std::uint8_t> standardFile = programFile(32769, 1);
    std::vector<std::uint8_t> series100File = programFile(32769, 2);
    test::ProgramTaker taker;
    test::Listener line;
    test::TestComm comm;
    fs::path dir;
    CuUpgradeChoices choices;
};

// The outcome must be the same whether or not the taker names the blocks it receives.
TEST(CuProgram, TheUnitTakesTheWholeProgram) {
    for (const bool namesBlocks : {false, true}) {
        SCOPED_TRACE(namesBlocks);
        UpgradeRun u;
        u.taker.namesBlocks = namesBlocks;
        // On failure, prints the messages the user saw, which usually name the cause.
        ASSERT_EQ(u.run(), CommResult::Ok) << ::testing::PrintToString(u.comm.user.messages);
        EXPECT_EQ(u.taker.program, imageOf(u.standardFile));
        EXPECT_EQ(u.writeCommands(), 1);
        // 256 blocks with no fault means each block was sent exactly once.
        EXPECT_EQ(u.taker.blocksAt.size(), 256u);
        // A cable needs no warning; the last word comes before anything is sent.
        EXPECT_EQ(u.comm.user.questions,
                  std::vector<std::string>{loadString(str::UpgradeOverwritesProgram)});
        EXPECT_EQ(u.comm.user.messages, std::vector<std::string>{loadString(str::SetupOk)});
        EXPECT_EQ(u.comm.view.title(), loadString(str::UpgradeProgramTitle));
        EXPECT_EQ(u.comm.view.item(kItemPackets), loadString(str::UnitCopyingData));
        // The port must be closed after a successful upgrade.
        EXPECT_EQ(u.comm.session.link(), nullptr);  // the port is closed
        // The unit is given its time to copy the program before anything else.
        EXPECT_GE(u.comm.now() - u.taker.blocksAt.back(), Millis(18000));
    }
}

// The callback is offered the unit's current model as the preselection; whichever model it returns
// picks the file to send and is written back to the unit record.
TEST(CuProgram, TheChosenCodeTypeDecidesTheFileAndStaysWithTheUnit) {
    struct Case {
        CuModel before;
        CuModel chosen;
    };
    for (const Case c : {Case{CuModel::Standard, CuModel::Series100},
                         Case{CuModel::Series100, CuModel::Standard}}) {
        UpgradeRun u;
        u.comm.unit.cuModel = c.before;
        std::optional<CuModel> preselected;
        // Records what was offered so the test can check the preselection.
        u.choices.chooseCodeType = [&](CuModel shown) {
            preselected = shown;
            return std::optional<CuModel>(c.chosen);
        };
        ASSERT_EQ(u.run(), CommResult::Ok);
        EXPECT_EQ(preselected, c.before);
        EXPECT_EQ(u.comm.unit.cuModel, c.chosen);
        EXPECT_EQ(u.taker.program,
                  imageOf(c.chosen == CuModel::Series100 ? u.series100File : u.standardFile));
    }
}

// Every case must stop before any byte reaches the line or any port is opened. A radio unit is
// asked the warning first, and declining it gives ConnectionAbandoned. A cancelled code type ends
// with no question asked, so the code type is chosen before the last word. A missing or mis-sized
// file is found only after the last word is accepted, and it is reported as a message.
TEST(CuProgram, NothingIsSentWithoutConsentAndAUsableFile) {
    struct Case {
        const char* what;
        ConnectionKind connection;
        std::vector<bool> answers;
        bool cancelCodeType;
        std::optional<std::size_t> fileSize;  // nothing: no file
        CommResult result;
        std::vector<int> questions;
        std::vector<int> messages;
    };
    const int warning = str::UpgradeByRadioWarning;
    const int last = str::UpgradeOverwritesProgram;
    const Case cases[] = {
        {"radio, warning declined",
         ConnectionKind::Radio,
         {false},
         false,
         32769,
         CommResult::ConnectionAbandoned,
         {warning},
         {}},
        {"code type cancelled",
         ConnectionKind::Cable,
         {true},
         true,
         32769,
         CommResult::Cancelled,
         {},
         {}},
        {"last word declined",
         ConnectionKind::Radio,
         {true, false},
         false,
         32769,
         CommResult::ConnectionAbandoned,
         {warning, last},
         {}},
        {"no file",
         ConnectionKind::Cable,
         {true},
         false,
         std::nullopt,
         CommResult::Failed,
         {last},
         {str::FileNotFound}},
        {"short file",
         ConnectionKind::Cable,
         {true},
         false,
         32768,
         CommResult::Failed,
         {last},
         {str::BadBinaryFile}},
        {"long file",
         ConnectionKind::Cable,
         {true},
         false,
         32770,
         CommResult::Failed,
         {last},
         {str::BadBinaryFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeRun u;
        // The scripted user answers the questions in order; the session is rebuilt around it, so
        // u.comm.user sees nothing in these cases.
        test::ScriptedUser user(c.answers);
        CommContext context{u.comm.ports, u.comm.settings, user, u.comm.view};
        PortSession session(context, u.comm.unit);
        u.comm.unit.connection = c.connection;
        // Removed first so that the "no file" case really finds none.
        fs::remove(u.dir / "cu.cod");
        if (c.fileSize) writeFile(u.dir / "cu.cod", programFile(*c.fileSize, 1));
        if (c.cancelCodeType) u.choices.chooseCodeType = [](CuModel) { return std::nullopt; };

        EXPECT_EQ(CuProgram(session, u.choices).SendUpgrade(), c.result);
        std::vector<std::string> questions;
        for (const int id : c.questions) questions.push_back(loadString(id));
        std::vector<std::string> messages;
        for (const int id : c.messages) messages.push_back(loadString(id));
        EXPECT_EQ(user.questions, questions);
        EXPECT_EQ(user.messages, messages);
        EXPECT_TRUE(u.line.heard.empty());
        EXPECT_TRUE(u.comm.opener.opened.empty());
    }
}

// At most ten attempts are made, each starting with its own write command. A block refused ten
// times ends an attempt, while nine refusals are absorbed within it. A unit that stops listening
// forces one more attempt. A failed run leaves the taker without a program.
TEST(CuProgram, FailedAttemptsStartAgainWithANewWriteCommand) {
    struct Case {
        const char* what;
        test::ProgramFaults faults;
        CommResult result;
        int writeCommands;
        int message;
    };
    // Makes the taker refuse the given block the given number of times.
    auto refuse = [](int block, int times) {
        test::ProgramFaults f;
        f.refuse[block] = times;
        return f;
    };
    // Applies a setter to a default ProgramFaults so that each case changes a single fault.
    auto fault = [](auto set) {
        test::ProgramFaults f;
        set(f);
        return f;
    };
    const Case cases[] = {
        {"never erased", fault([](test::ProgramFaults& f) { f.silentAfterStage = true; }),
         CommResult::NoResponse, 10, str::NoResponse},
        {"not ready", fault([](test::ProgramFaults& f) { f.readyByte = 0x12; }),
         CommResult::BadResponse, 10, str::BadResponse},
        {"block refused nine times", refuse(7, 9), CommResult::Ok, 1, str::SetupOk},
        {"block refused ten times", refuse(7, 10), CommResult::Ok, 2, str::SetupOk},
        {"block always refused", refuse(7, 1000), CommResult::NoGood, 10, str::NoGood},
        {"deaf half-way", fault([](test::ProgramFaults& f) { f.deafAfter = 100; }), CommResult::Ok,
         2, str::SetupOk},
        {"early end", fault([](test::ProgramFaults& f) { f.earlyEndAt = 100; }), CommResult::Ok, 1,
         str::SetupOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpgradeRun u(c.faults);
        EXPECT_EQ(u.run(), c.result);
        EXPECT_EQ(u.writeCommands(), c.writeCommands);
        EXPECT_EQ(u.comm.user.messages, std::vector<std::string>{loadString(c.message)});
        if (c.result == CommResult::Ok)
            EXPECT_EQ(u.taker.program, imageOf(u.standardFile));
        else
            EXPECT_TRUE(u.taker.program.empty());
    }
}

// blocksAt holds blocks 0..6 at indices 0..6 and the ten refusals of block 7 at 7..16, so index 16
// is the last refusal before the retry.
TEST(CuProgram, ABlockRefusedTenTimesEndsTheAttemptAfterAPause) {
    test::ProgramFaults faults;
    faults.refuse[7] = 10;
    UpgradeRun u(faults);
    ASSERT_EQ(u.run(), CommResult::Ok);
    ASSERT_EQ(u.writeCommands(), 2);
    // Blocks 0..6 and ten sends of block 7, then five seconds before the next command.
    ASSERT_GE(u.taker.blocksAt.size(), 17u);
    EXPECT_GE(u.taker.writeCommandsAt[1] - u.taker.blocksAt[16], Millis(5000));
}

// The end byte after block 100 is ignored: the upload carries on within the same attempt instead
// of stopping or starting over.
TEST(CuProgram, AnEndBeforeTheLastBlockDoesNotFinishTheUpload) {
    test::ProgramFaults faults;
    faults.earlyEndAt = 100;
    UpgradeRun u(faults);
    ASSERT_EQ(u.run(), CommResult::Ok);
    // Every block went once: the end byte after block 100 was followed by block 101.
    EXPECT_EQ(u.taker.blocksAt.size(), 256u);
    EXPECT_EQ(u.taker.program, imageOf(u.standardFile));
}

// The number is dialled once per run, before the first write command. A busy line gives NoResponse
// with no write command sent.
TEST(CuProgram, AUnitBehindAModemIsCalledBeforeTheFirstWriteCommandOnly) {
    struct Case {
        HayesModem::DialResult dial;
        CommResult result;
        int writeCommands;
    };
    // A call that fails leaves the later attempts talking to a modem that is not online.
    for (const Case c : {Case{HayesModem::DialResult::Connect, CommResult::Ok, 1},
                         Case{HayesModem::DialResult::Busy, CommResult::NoResponse, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.dial));
        test::ProgramTaker taker(kCode, 9600);
        HayesModem::Config config;
        config.result = c.dial;
        HayesModem modem(taker, config);
        test::Listener line(modem);
        test::TestComm comm(line, UnitType::CollectionUnit, true);
        comm.settings.linkKind = ConnectionKind::Modem;
        comm.unit.connection = ConnectionKind::Modem;
        comm.unit.serialNumber = kCode;
        comm.unit.baudRate = 9600;
        comm.unit.unitPhone = "5550100";
        const fs::path dir = appDirectory();
        writeFile(dir / "cu.cod", programFile(32769, 1));
        CuUpgradeChoices choices;
        choices.appDirectory = dir.string();

        EXPECT_EQ(CuProgram(comm.session, choices).SendUpgrade(), c.result);
        // The modem is called at the unit's own phone number.
        EXPECT_EQ(modem.dialledNumber(), "5550100");
        const std::string heard(line.heard.begin(), line.heard.end());
        // Counts every "ATD" dial command in everything the line heard, to prove that retries do
        // not dial again.
        std::size_t dials = 0;
        for (std::size_t at = heard.find("ATD"); at != std::string::npos;
             at = heard.find("ATD", at + 1))
            ++dials;
        EXPECT_EQ(dials, 1u);
        EXPECT_EQ(static_cast<int>(taker.writeCommandsAt.size()), c.writeCommands);
        if (c.result == CommResult::Ok) {
            EXPECT_EQ(taker.program, imageOf(programFile(32769, 1)));
        }
    }
}

// The set-up sheet of the set-up that follows an upgrade: it changes the interval and
// starts at once.
class IntervalSheet final : public CuSetupSheet {
public:
    // start is the time Edit returns, the start time of the set-up.
    explicit IntervalSheet(Time start) : start_(start) {}
    // Counts its showings, sets the unit's interval to 600 and returns the fixed start time, so
    // the set-up starts at once.
    std::optional<Time> Edit(std::string_view, Logger& unit, SensorGroup&) override {
        ++shown;
        unit.interval = 600;
        return start_;
    }
    // The test expects exactly one showing per run.
    int shown = 0;

private:
    Time start_;
};

// "&Upgrade" against the collection-unit stand-in, which erases, takes and copies the
// program as a unit does and then serves the read and takes the set-up. The read that
// follows the upload compares the unit's program with the file's, sum included (test
// mode): a unit still running its old program would be offered the upgrade again.
// A set-up whose read finds the unit's program older than the file's offers the same
// upgrade first.
TEST(CuProgram, TheUnitStandInRunsTheNewProgramAndTakesTheSetUpThatFollows) {
    // Fixed clock time, used both as the document's clock and as the set-up's start.
    constexpr Time kNow = 1'700'000'000;
    const struct {
        CuModel model;
        bool fromSetup;  // "Set Up Collection Unit" rather than "&Upgrade"
    } cases[] = {
        {CuModel::Standard, false}, {CuModel::Series100, false}, {CuModel::Standard, true}};
    for (const auto& k : cases) {
        const CuModel model = k.model;
        SCOPED_TRACE(static_cast<int>(model) + (k.fromSetup ? 100 : 0));
        CuConfig config;
        config.code = kCode;
        config.model = model;
        // The unit's current program version; the set-up path must show it in its question, 4 and
        // 2, before the file's version.
        config.versionMajor = 4;
        config.versionMinor = 2;
        CuChannel channel;
        channel.serial = Sensor::PackSerial(20, 11, 3, 0);
        channel.type = SensorType::InternalMinus40;
        channel.name = "Chiller";
        config.channels = {channel};
        CollectionUnit cu(config);
        test::TestOpener opener(cu);
        PortTable ports(opener);
        CommSettings settings;
        settings.testMode = 1;
        RecordingUser user(true);
        test::RecordingSessionView view;
        CommContext context{ports, settings, user, view};
        LoggerGroup units{""};
        SensorGroup transmitters;
        context.transmitters = &transmitters;
        context.units = &units;
        const fs::path dir = appDirectory();
        const std::vector<std::uint8_t> file =
            programFile(32769, model == CuModel::Series100 ? 9 : 5);
        writeFile(dir / CuProgramFileName(model), file);
        // Gives the read the per-model image lookup that the later read compares against.
        context.cuProgramImage = ProgramImagesIn(dir.string());
        FixedClock clock(kNow);
        Logdata doc(clock, user);
        PrepareUnitRead(doc, UnitType::CollectionUnit);
        PortSession session(context, doc.unit);
        IntervalSheet sheet(kNow);
        CuUpgradeChoices upgrade;
        upgrade.appDirectory = dir.string();
        // The set-up path leaves the code-type callback unset, so only the upgrade path fixes the
        // model here.
        if (!k.fromSetup) upgrade.chooseCodeType = FixedCodeType(model);

        const CommResult result =
            k.fromSetup ? SetupCU(0, session, doc, transmitters, clock, sheet, upgrade)
                        : UpgradeCU(session, doc, transmitters, clock, sheet, upgrade);
        ASSERT_EQ(result, CommResult::Ok) << ::testing::PrintToString(user.messages);
        EXPECT_EQ(cu.programImage(), imageOf(file));
        EXPECT_EQ(doc.unit.cuModel, model);
        // A copy, so that the set-up's upgrade offer can be checked and removed before the
        // questions that both paths share.
        std::vector<std::string> questions = user.questions;
        if (k.fromSetup) {
            // The file's image begins 12, 19: its version.
            ASSERT_FALSE(questions.empty());
            EXPECT_EQ(questions.front(), formatString(str::CuNeedsUpgrade, {4LL, 2LL, 12LL, 19LL}));
            questions.erase(questions.begin());
        }
        // The upgrade's last word comes first, then the set-up's warning that stored data is
        // cleared.
        EXPECT_EQ(questions, (std::vector<std::string>{loadString(str::UpgradeOverwritesProgram),
                                                       loadString(str::SetupClearsStoredData)}));
        // One SetupOk for the upload and one for the set-up.
        EXPECT_EQ(user.messages,
                  (std::vector<std::string>{loadString(str::SetupOk), loadString(str::SetupOk)}));
        EXPECT_EQ(sheet.shown, 1);
        // The set-up built after the sheet: the unit's code and the interval changed on it.
        const std::vector<std::uint8_t>& image = cu.setupImage();
        ASSERT_EQ(image.size(), 1024u);
        // Reads a big-endian 16-bit value at the model's offset for the variable. For example, 600
        // is stored as bytes 0x02, 0x58, giving 0x02 << 8 | 0x58 = 600.
        const auto word = [&](int variable) {
            const int at = CuProtocol::VariableOffsetFor(variable, model);
            return image[static_cast<std::size_t>(at)] << 8 |
                   image[static_cast<std::size_t>(at) + 1];
        };
        // Variable 1 carries the unit's code, and variable 9 the interval that IntervalSheet set.
        EXPECT_EQ(word(1), kCode);
        EXPECT_EQ(word(9), 600);
    }
}

}  // namespace
}  // namespace vantor
