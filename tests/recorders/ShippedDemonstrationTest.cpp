// The demonstration files written at build time: a set-up in demonstration mode starts
// from the shipped set-up of its kind of recorder, and the shipped recordings are
// recordings of the emulated recorders.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "comms/TestComm.h"
#include "emulators/XbRecorder.h"
#include "emulators/XcRecorder.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "recorders/RecorderSetupSheet.h"
#include "recorders/xb/XbOperations.h"
#include "recorders/xc/XcOperations.h"

namespace vantor::test {
namespace {

#ifdef VANTOR_DEMO_DIR
// VANTOR_DEMO_DIR names the folder holding the shipped files; the set-up test passes it as the
// application directory and the recording test as the document environment's.
constexpr const char* kShippedFolder = VANTOR_DEMO_DIR;
#else
// Without the macro the folder is empty, and SetUp then skips every case of the suite.
constexpr const char* kShippedFolder = "";
#endif

// Looks at the unit the set-up starts from and abandons the set-up, so nothing is sent.
class LookingSheet final : public RecorderSetupSheet {
public:
    // The title is ignored; the unit is copied before returning, and returning no choice makes
    // SetUpXB or SetUpXC end without Ok.
    std::optional<RecorderSetupChoice> Edit(std::string_view, Logger& unit) override {
        seen.CopyFrom(unit);
        ++shown;
        return std::nullopt;
    }
    Logger seen;
    // The test requires exactly one showing, which proves the set-up reached the sheet rather than
    // stopping first.
    int shown = 0;
};

// Expected facts about each kind's shipped files; records is checked only against the shipped
// recording.
struct ShippedCase {
    UnitType unitType;
    const char* serialText;
    const char* firstChannel;
    int records;
};

class ShippedDemonstration : public ::testing::TestWithParam<ShippedCase> {
protected:
    void SetUp() override {
        if (std::string(kShippedFolder).empty()) GTEST_SKIP() << "built without the shipped files";
    }
};

TEST_P(ShippedDemonstration, ASetUpStartsFromTheShippedSetUpOfItsKind) {
    const ShippedCase& c = GetParam();
    XbRecorderDevice xb(XbConfig::demonstration());
    XcRecorderDevice xc(XcConfig::demonstration());
    // Both emulators are built but only the one matching the case is put on the line; the cast
    // gives the conditional the common type Device&.
    TestOpener opener(c.unitType == UnitType::XB ? static_cast<Device&>(xb) : xc);
    CommSettings settings;
    RecordingUser user;
    RecordingSessionView view;
    const FixedClock clock(1'773'306'000);
    RecorderRequest request(opener, settings, user, view, clock);
    // Demonstration mode with the shipped folder makes the set-up take its starting unit from the
    // set-up file in that folder.
    request.demonstrationMode = true;
    request.appDirectory = kShippedFolder;

    Logdata doc(clock, user);
    LookingSheet sheet;
    const CommResult result =
        c.unitType == UnitType::XB ? SetUpXB(request, doc, sheet) : SetUpXC(request, doc, sheet);
    EXPECT_NE(result, CommResult::Ok);  // abandoned on the sheet
    // On failure the first message given to the user is printed, which names the reason when the
    // set-up stopped with a message.
    ASSERT_EQ(sheet.shown, 1) << (user.messages.empty() ? "" : user.messages.front());
    EXPECT_EQ(sheet.seen.unitType, c.unitType);
    EXPECT_EQ(sheet.seen.SerialText(), c.serialText);
    // Asserted first so at(0) is never reached on an empty unit.
    ASSERT_GT(sheet.seen.size(), 0u);
    EXPECT_EQ(sheet.seen.at(0).name, c.firstChannel);
}

TEST_P(ShippedDemonstration, TheShippedRecordingIsOneOfTheEmulatedRecorder) {
    const ShippedCase& c = GetParam();
    RecordingUser user;
    const FixedClock clock(1'773'306'000);
    Logdata doc(clock, user);
    DocumentEnvironment env;
    env.appDirectory = kShippedFolder;
    ASSERT_TRUE(LoadDemonstrationDocument(doc, c.unitType, env));
    // Finishing the loaded document must reach the Shown step rather than stopping at an earlier
    // one.
    EXPECT_EQ(FinishNewDocument(doc, {1, true, true, clock.now()}, env).step,
              NewDocumentStep::Shown);
    EXPECT_EQ(doc.unit.unitType, c.unitType);
    EXPECT_EQ(doc.unit.SerialText(), c.serialText);
    EXPECT_EQ(doc.recordCount, c.records);
    EXPECT_EQ(doc.unit.at(0).name, c.firstChannel);
    // The shipped recording must carry at least one note.
    EXPECT_GT(doc.notes.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Recorders, ShippedDemonstration,
                         ::testing::Values(ShippedCase{UnitType::XB, "101-04-87", "Ambient", 288},
                                           ShippedCase{UnitType::XC, "40-31-187", "Cold room 2",
                                                       672}),
                         [](const auto& test) {
                             // Names the two instances XB and XC after the unit type.
                             return std::string(test.param.unitType == UnitType::XB ? "XB" : "XC");
                         });

}  // namespace
}  // namespace vantor::test
