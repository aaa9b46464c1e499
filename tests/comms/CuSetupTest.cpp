/*
 * Runs CuSetup::SendSetup against the CollectionUnit emulator over a listening line. Each case
 * checks that the emulator ends with exactly the image CuSetup built, or with nothing, along with
 * the questions and messages the user saw and how many write commands went out. FaultPlan makes
 * the emulator break off uploads, refuse a block or stay silent. Other cases decline the
 * data-clearing question, overrun the text space or run in automatic mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuSetup.h"
#include "emulators/CollectionUnit.h"
#include "sensors/Sensor.h"
#include "sensors/SensorGroup.h"

namespace vantor {
namespace {

constexpr Time kNow = 1'700'000'000;
constexpr int kCode = 1234;

// How many write commands the unit heard.
int writeCommands(const test::Bytes& heard) {
    // The write command as heard on the line: two 'f', three 'S', then kCode's high byte, low byte
    // and low byte again; for 1234 (0x04D2) that is 0x04, 0xD2, 0xD2.
    const std::vector<std::uint8_t> frame{'f', 'f',        'S',          'S',
                                          'S', kCode >> 8, kCode & 0xFF, kCode & 0xFF};
    int n = 0;
    // After each match the search moves one byte on, so every occurrence in the heard bytes is
    // counted once.
    for (auto it = heard.begin();
         (it = std::search(it, heard.end(), frame.begin(), frame.end())) != heard.end(); ++it)
        ++n;
    return n;
}

// A set-up sent to the collection-unit stand-in on the simulated line, every question
// answered `answer`.
struct SetupRun {
    // The unit starts with only project and operator texts and two channels, 0 and 3, so the text
    // area has a known layout.
    explicit SetupRun(const CuConfig& config, FaultPlan faults = {}, bool answer = true)
        : cu(config, std::move(faults)), line(cu), comm(line, UnitType::CollectionUnit, answer) {
        comm.unit.serialNumber = kCode;
        comm.unit.baudRate = config.baud;  // as the unit was found
        comm.unit.cuModel = config.model;
        comm.unit.interval = 60;
        comm.unit.projectName = "Cold store";
        comm.unit.operatorName = "Op";
        // Clearing these keeps the texts' total small and known, which the too-long case counts
        // on.
        for (std::string* t :
             {&comm.unit.callNumber, &comm.unit.unitPhone, &comm.unit.serviceNumber,
              &comm.unit.modemInit, &comm.unit.extraPort})
            t->clear();
        auto add = [this](int channel, std::uint32_t serial, const char* name) {
            transmitters
                .Add(std::make_unique<Sensor>(nullptr, channel, serial, SensorType::InternalMinus40,
                                              80, -200, 5))
                ->name = name;
        };
        add(0, Sensor::PackSerial(10, 11, 12, 1), "Freezer");
        add(3, Sensor::PackSerial(10, 11, 13, 1), "Chiller");
    }

    CommResult send(int mode = 0) { return setup.SendSetup(mode); }
    std::vector<std::uint8_t> sentImage() const {
        return {setup.image().bytes.begin(), setup.image().bytes.end()};
    }

    // Members are built in declaration order: the emulator, the line over it, the comm over the
    // line, then transmitters and clock, with CuSetup last because it takes the session,
    // transmitters and clock. Reordering these fields would hand CuSetup unbuilt objects.
    CollectionUnit cu;
    test::Listener line;
    test::TestComm comm;
    SensorGroup transmitters;
    FixedClock clock{kNow};
    CuSetup setup{comm.session, transmitters, clock};
};

CuConfig unitConfig(CuModel model, bool reportsWantedBlock) {
    CuConfig c;
    c.code = kCode;
    c.model = model;
    c.reportsWantedBlock = reportsWantedBlock;
    return c;
}

TEST(CuSetup, TheUnitTakesTheWholeImage) {
    struct Case {
        CuModel model;
        bool reportsWantedBlock;
    };
    for (const Case c : {Case{CuModel::Standard, false}, Case{CuModel::Standard, true},
                         Case{CuModel::Series100, false}, Case{CuModel::Series100, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.model) << " " << c.reportsWantedBlock);
        SetupRun s(unitConfig(c.model, c.reportsWantedBlock));
        ASSERT_EQ(s.send(), CommResult::Ok) << ::testing::PrintToString(s.comm.user.messages);
        EXPECT_EQ(s.cu.setupImage(), s.sentImage());
        EXPECT_EQ(s.comm.user.questions,
                  std::vector<std::string>{loadString(str::SetupClearsStoredData)});
        EXPECT_EQ(s.comm.user.messages, std::vector<std::string>{loadString(str::SetupOk)});
        EXPECT_EQ(writeCommands(s.line.heard), 1);
        // The title ends with the unit code 1234 written as 12-34.
        EXPECT_EQ(s.comm.view.title(), loadString(str::SetUpCollectionUnit) + " 12-34");
        // The image carries the unit's texts, the channels and the send time.
        const std::vector<std::uint8_t> image = s.sentImage();
        // Channel 0, empty slots 1 and 2 as "?", then channel 3: these are the first 20 bytes of
        // the text area from 256.
        const std::string texts(image.begin() + 256, image.begin() + 276);
        EXPECT_EQ(texts, std::string("Freezer\0?\0?\0Chiller\0", 20));
    }
}

TEST(CuSetup, NothingIsSentWhenRefused) {
    struct Case {
        const char* what;
        bool answer;  // to the data-clearing question
        int keepOldData;
        std::string longText;
        CommResult result;
        std::vector<std::string> questions;
        std::vector<std::string> messages;
    };
    // The other texts take 98 bytes with their terminators: 741 bytes in all.
    const std::string tooLong(642, 'x');
    const std::string question = loadString(str::SetupClearsStoredData);
    // The question is asked before the text length is checked. Whether it is declined or the texts
    // are too long, no port is opened, nothing reaches the line and the emulator keeps no image.
    const Case cases[] = {
        {"declined", false, 0, "", CommResult::ConnectionAbandoned, {question}, {}},
        {"too long",
         true,
         0,
         tooLong,
         CommResult::NoGood,
         {question},
         {"Sorry! Text strings are too long to fit in memory of unit, please shorten strings by "
          "a total of 5  characters."}},
        {"kept data, too long",
         false,
         1,
         tooLong,
         CommResult::NoGood,
         {},
         {"Sorry! Text strings are too long to fit in memory of unit, please shorten strings by "
          "a total of 5  characters."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRun s(unitConfig(CuModel::Standard, false), {}, c.answer);
        s.comm.unit.keepOldData = c.keepOldData;
        if (!c.longText.empty()) s.comm.unit.extraPort = c.longText;
        EXPECT_EQ(s.send(), c.result);
        EXPECT_EQ(s.comm.user.questions, c.questions);
        EXPECT_EQ(s.comm.user.messages, c.messages);
        EXPECT_TRUE(s.comm.opener.opened.empty());
        EXPECT_TRUE(s.line.heard.empty());
        EXPECT_TRUE(s.cu.setupImage().empty());
    }
}

TEST(CuSetup, KeepingTheDataAsksNothing) {
    SetupRun s(unitConfig(CuModel::Standard, false), {}, false);
    s.comm.unit.keepOldData = 1;
    ASSERT_EQ(s.send(), CommResult::Ok);
    EXPECT_TRUE(s.comm.user.questions.empty());
    EXPECT_EQ(s.cu.setupImage(), s.sentImage());
}

TEST(CuSetup, AUnitThatStopsHalfWayKeepsNothingHalfSent) {
    struct Case {
        bool reportsWantedBlock;
        int breakUploads;  // 0: every upload breaks off
        CommResult result;
        int writeCommands;
        std::vector<std::string> messages;
    };
    // With one broken upload the second attempt completes, so two write commands are heard. With
    // breakUploads 0 every attempt breaks, all ten are used and the emulator keeps nothing.
    const Case cases[] = {
        {false, 1, CommResult::Ok, 2, {"Setup OK"}},
        {true, 1, CommResult::Ok, 2, {"Setup OK"}},
        {false, 0, CommResult::NoGood, 10, {"No good"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.reportsWantedBlock << " " << c.breakUploads);
        FaultPlan faults;
        faults.breakUploadAfter = 4;
        faults.breakUploads = c.breakUploads;
        SetupRun s(unitConfig(CuModel::Standard, c.reportsWantedBlock), faults);
        EXPECT_EQ(s.send(), c.result);
        EXPECT_EQ(writeCommands(s.line.heard), c.writeCommands);
        EXPECT_EQ(s.comm.user.messages, c.messages);
        if (c.result == CommResult::Ok)
            EXPECT_EQ(s.cu.setupImage(), s.sentImage());
        else
            EXPECT_TRUE(s.cu.setupImage().empty());
    }
}

TEST(CuSetup, ARefusedBlockIsSentAgainUpToTenTimes) {
    struct Case {
        int refusals;
        CommResult result;
        int writeCommands;
        std::string message;
    };
    // Ten refusals fail an attempt; each of the ten attempts begins with the write
    // command and meets the refusals again.
    const Case cases[] = {
        {9, CommResult::Ok, 1, "Setup OK"},
        {10, CommResult::Ok, 2, "Setup OK"},
        {100, CommResult::NoGood, 10, "No good"},
    };
    // Nine refusals stay within one attempt, and ten fail the first attempt so the second goes
    // through. 100 outlast all ten attempts at ten refusals each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusals);
        FaultPlan faults;
        faults.refuseUpload = {{5, c.refusals}};
        SetupRun s(unitConfig(CuModel::Standard, false), faults);
        EXPECT_EQ(s.send(), c.result);
        EXPECT_EQ(writeCommands(s.line.heard), c.writeCommands);
        EXPECT_EQ(s.comm.user.messages, std::vector<std::string>{c.message});
    }
}

TEST(CuSetup, ASilentUnitIsTriedTenTimes) {
    FaultPlan faults;
    // With the emulator silent at 19200, each of the ten tries still sends the write command and
    // the result is NoResponse.
    faults.silentAtBaud = 19200;
    SetupRun s(unitConfig(CuModel::Standard, false), faults);
    EXPECT_EQ(s.send(), CommResult::NoResponse);
    EXPECT_EQ(writeCommands(s.line.heard), 10);
    EXPECT_EQ(s.comm.user.messages, std::vector<std::string>{"No response"});
}

TEST(CuSetup, AnAutomaticSetUpTellsNothing) {
    SetupRun s(unitConfig(CuModel::Standard, false));
    // With automatic mode on and mode -1, the set-up goes through with no question and no message.
    s.comm.settings.automaticMode = 1;
    ASSERT_EQ(s.send(-1), CommResult::Ok);
    EXPECT_TRUE(s.comm.user.questions.empty());
    EXPECT_TRUE(s.comm.user.messages.empty());
    EXPECT_EQ(s.cu.setupImage(), s.sentImage());
}

}  // namespace
}  // namespace vantor
