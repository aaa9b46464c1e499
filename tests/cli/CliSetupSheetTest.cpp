// The command line's set-up of a collection unit, in-process: the set-up file
// restored onto the unit read from the stand-in, the sheet's checks, the upload.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CliSetupSheet.h"
#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/TestComm.h"
#include "comms/cu/CuProtocol.h"
#include "comms/cu/CuSetupImage.h"
#include "comms/cu/SetupCollectionUnit.h"
#include "emulators/CollectionUnit.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "model/LoggerGroup.h"
#include "model/SetupFile.h"
#include "sensors/SensorContext.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

constexpr Time kNow = 1'700'000'000;
constexpr int kCode = 1234;

// The emulated unit starts with code 1234, 20 records, its own texts and one channel named "Old
// chiller". A restore must therefore replace the texts and channels, while the code must survive.
CuConfig unitConfig() {
    CuConfig c;
    c.code = kCode;
    c.records = 20;
    c.unitTexts = {"Old project", "Night shift", "0123", "555 0100", "999", "ATZ", "?"};
    CuChannel ch;
    ch.serial = Sensor::PackSerial(20, 11, 3, 0);
    ch.type = SensorType::InternalMinus40;
    ch.name = "Old chiller";
    c.channels = {ch};
    return c;
}

// A set-up saved on another unit (code 999, 100-series, by modem): every 5 minutes,
// for the project "Site B", with two transmitters on channels.
void writeSetupFile(const std::string& path) {
    // The file's model (Series100) and connection (Modem) differ from the unit's. The restore test
    // expects the unit to keep Standard and Cable.
    Logger unit;
    unit.unitType = UnitType::CollectionUnit;
    unit.serialNumber = 999;
    unit.cuModel = CuModel::Series100;
    unit.connection = ConnectionKind::Modem;
    unit.interval = 300;
    unit.projectName = "Site B";
    SensorGroup list;
    for (const auto& [c, name] : {std::pair{3, "Chiller"}, std::pair{4, "Door"}}) {
        auto s = std::make_unique<Sensor>();
        s->serialNumber = Sensor::PackSerial(20, 11, c, 0);
        s->type = SensorType::InternalMinus40;
        // The serial bytes 3 and 4 become channel numbers 0 and 1.
        s->channelNumber = c - 3;
        s->name = name;
        list.Add(std::move(s));
    }
    unit.BuildChannels(list);
    RecordingUser quiet;
    ASSERT_TRUE(SaveSetupFile(path, unit, list, quiet));
}

// "setup-cu" against the unit stand-in, with the user's answers scripted.
struct SetupRun {
    // Members are built in declaration order, which these initialisers depend on. doc uses clock
    // and user, session uses context and doc.unit, and sheet uses user, clock and units. The
    // transmitter and unit lists are set on context in the body, before PrepareUnitRead prepares
    // doc for a collection unit.
    SetupRun(const std::string& file, bool keepOldData, std::vector<bool> answers,
             FaultPlan faults = {})
        : cu(unitConfig(), std::move(faults)),
          comm(cu),
          user(std::move(answers)),
          doc(clock, user),
          session(context, doc.unit),
          sheet(file, keepOldData, user, clock, &units) {
        context.transmitters = &transmitters;
        context.units = &units;
        PrepareUnitRead(doc, UnitType::CollectionUnit);
    }

    // One call runs the whole set-up against the emulated unit through session, asking the sheet
    // for the file and the answers.
    CommResult run() { return SetupCU(0, session, doc, transmitters, clock, sheet); }
    // Reads the byte stored for variable v in the unit's set-up image, using the Standard model's
    // offsets.
    int variable(int v) const {
        return cu.setupImage()[static_cast<std::size_t>(
            CuProtocol::VariableOffsetFor(v, CuModel::Standard))];
    }
    // Takes the byte at v's offset as the high byte and the next byte as the low one. Example: for
    // kCode 1234 the two bytes are 4 and 210, and 4 << 8 | 210 gives 1234.
    int word(int v) const {
        return variable(v) << 8 |
               cu.setupImage()[static_cast<std::size_t>(
                                   CuProtocol::VariableOffsetFor(v, CuModel::Standard)) +
                               1];
    }
    // Returns the image bytes from kTextStart up to kZoneStart, where the tests look for channel
    // names and the project name.
    std::string texts() const {
        const auto& image = cu.setupImage();
        return std::string(image.begin() + CuSetupImage::kTextStart,
                           image.begin() + CuSetupImage::kZoneStart);
    }

    CollectionUnit cu;
    test::TestComm comm;
    test::ScriptedUser user;
    LoggerGroup units{""};
    SensorGroup transmitters;
    CommContext context{comm.ports, comm.settings, user, comm.view};
    FixedClock clock{kNow};
    Logdata doc;
    PortSession session;
    cli::CliSetupSheet sheet;
};

class CliSetupSheetTest : public ::testing::Test {
protected:
    // The set-up file is written before each test at file_, which is built from temp_. This works
    // because temp_ is declared, and so constructed, first.
    void SetUp() override {
        sensorContext().reset();
        writeSetupFile(file_);
    }
    void TearDown() override { sensorContext().reset(); }

    test::TempFolder temp_;
    std::string file_ = (temp_ / "site.scu").string();
};

// The unit takes the file's settings and transmitters under its own code; its data
// are cleared unless they are to be kept.
TEST_F(CliSetupSheetTest, TheFileIsRestoredOntoTheUnitReadAndSent) {
    const std::string clear = loadString(str::SetupClearsStoredData);
    const std::string confirm = loadString(str::ConfirmSendSettings);
    const std::string later = loadString(str::SaveSetupForLater);
    struct Case {
        const char* what;
        bool keep;
        int variable32;
        std::vector<std::string> questions;
    };
    // Clearing the data adds the SetupClearsStoredData question after the confirmation and the
    // save-for-later question. Keeping the data asks only those two. The value of variable 32
    // differs between the two cases.
    const Case cases[] = {
        {"data cleared", false, 34, {confirm, later, clear}},
        {"old data kept", true, 85, {confirm, later}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRun r(file_, c.keep, {true});
        ASSERT_EQ(r.run(), CommResult::Ok) << ::testing::PrintToString(r.user.messages);
        EXPECT_TRUE(r.sheet.restored());
        ASSERT_EQ(r.cu.setupImage().size(), 1024u);
        // The image carries the unit's code 1234 even though the file was saved on unit 999.
        EXPECT_EQ(r.word(1), kCode);  // the unit's own code, not the file's
        EXPECT_EQ(r.word(9), 300);
        EXPECT_EQ(r.variable(20), 2);  // channels
        EXPECT_EQ(r.variable(32), c.variable32);
        // The channel names come first in the text area, each followed by a zero byte. The length
        // 13 (7 + 1 + 4 + 1) is needed because a plain literal would stop at the first embedded
        // zero.
        EXPECT_EQ(r.texts().rfind(std::string("Chiller\0Door\0", 13), 0), 0u);
        EXPECT_NE(r.texts().find("Site B"), std::string::npos);
        // The unit's model and connection stay as read from the unit, not the file's Series100 and
        // Modem.
        EXPECT_EQ(r.doc.unit.cuModel, CuModel::Standard);
        EXPECT_EQ(r.doc.unit.connection, ConnectionKind::Cable);
        EXPECT_EQ(r.user.questions, c.questions);
        EXPECT_EQ(r.user.messages.back(), loadString(str::SetupOk));
    }
}

// Nothing is sent when the file cannot be restored, the settings are not confirmed,
// or the unit stops answering half-way (and is told nothing half-sent is valid).
TEST_F(CliSetupSheetTest, NothingIsSentWhenTheSetUpCannotGoOn) {
    // A file of a few bytes that the set-up reader cannot open.
    test::WriteFileBytes(temp_ / "damaged.scu", test::FileBytes{7, 0, 6, 'V'});
    FaultPlan breaks;
    // Makes the emulated unit stop answering part-way through the upload.
    breaks.breakUploadAfter = 3;
    const std::string cancel = loadString(str::CancelSetup);
    struct Case {
        const char* what;
        std::string file;
        std::vector<bool> answers;
        FaultPlan faults;
        std::string told;  // the start of a message
        std::string asked;
    };
    // The missing and damaged files are told "Cannot open file ". After a refused confirmation the
    // user is asked about cancelling. A unit that stops answering leads to the
    // NotSuccessfulContinue question.
    const std::vector<Case> cases = {
        {"missing file", (temp_ / "none.scu").string(), {true}, {}, "Cannot open file ", cancel},
        {"damaged file", (temp_ / "damaged.scu").string(), {true}, {}, "Cannot open file ", cancel},
        {"settings not confirmed", file_, {false, true}, {}, "", cancel},
        {"the unit stops answering",
         file_,
         {true, true, true, false},
         breaks,
         "",
         loadString(str::NotSuccessfulContinue)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRun r(c.file, false, c.answers, c.faults);
        EXPECT_NE(r.run(), CommResult::Ok);
        // An empty set-up image means nothing reached the unit in any of the cases.
        EXPECT_TRUE(r.cu.setupImage().empty());
        // Cases with no expected message text skip the check on the first message.
        if (!c.told.empty()) {
            ASSERT_FALSE(r.user.messages.empty());
            EXPECT_EQ(r.user.messages.front().rfind(c.told, 0), 0u) << r.user.messages.front();
        }
        EXPECT_EQ(r.user.questions.back(), c.asked);
    }
}

}  // namespace
}  // namespace vantor
