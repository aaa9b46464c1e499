/*
 * Tests SetupFinish, the last check before settings are sent to a unit, and SetupTextLength, the
 * count of text bytes the unit must hold. A Station builds one collection unit with one
 * transmitter, plus a unit-list entry for the same code whose details differ. Each case changes
 * the station, then runs SetupFinish with a scripted user and hooks. It checks the messages, the
 * questions, the number of saves and whether the list entry took the unit's details. The cases
 * show that a failed check gives one message and asks nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/User.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "model/SetupFinish.h"
#include "sensors/SensorContext.h"

namespace vantor {
namespace {

// Serves both as the unit's serial number and as the key of its unit-list entry.
constexpr int kCode = 1234;
// The questions must match word for word: AnsweringUser compares whole strings, so any other
// wording is answered No.
const std::string kConfirm = "All settings correct to send to recorder?";
const std::string kSaveForLater = "Save setup details to use again later?";

// Answers Yes to the questions given, No to any other.
class AnsweringUser final : public User {
public:
    explicit AnsweringUser(std::vector<std::string> yes) : yes_(std::move(yes)) {}
    void message(std::string_view text) override { messages.emplace_back(text); }
    // Every question is recorded before answering, so tests can check what was asked even when the
    // answer is No.
    bool askYesNo(std::string_view q) override {
        questions.emplace_back(q);
        for (const std::string& y : yes_)
            if (y == q) return true;
        return false;
    }
    // A retry-or-cancel question gets Retry only when its text is in the Yes list.
    bool askRetryCancel(std::string_view q) override { return askYesNo(q); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;

private:
    std::vector<std::string> yes_;
};

// A collection unit by cable with one transmitter on channel 0, which the unit list
// knows by its code, reached by radio under another project name.
struct Station {
    Station() {
        unit.unitType = UnitType::CollectionUnit;
        unit.serialNumber = kCode;
        unit.interval = 600;
        unit.connection = ConnectionKind::Cable;
        unit.unitPhone = "555 0100";
        unit.extraPort = "COM4";
        unit.projectName = "Cold store";
        auto s = std::make_unique<Sensor>();
        s->serialNumber = Sensor::PackSerial(20, 11, 3, 0);
        s->channelNumber = 0;
        s->type = SensorType::InternalMinus40;
        s->name = "Chiller";
        transmitters.Add(std::move(s));
        // BuildChannels runs after the Add so the unit's channel 0 holds Chiller.
        unit.BuildChannels(transmitters);
        // The entry starts with Radio and the name NewCU, unlike the unit, so a test can tell
        // whether SetupFinish copied the unit's details into it.
        units.Update(kCode, "NewCU", "?", "", ConnectionKind::Radio, false);
    }

    // Texts that with the transmitter's name take `length` bytes of the unit's space.
    void textsTaking(int length) {
        // Emptying all seven texts leaves base as the terminators plus the channel descriptions;
        // length must be at least base or the size goes negative.
        unit.projectName = unit.operatorName = unit.callNumber = unit.unitPhone = "";
        unit.serviceNumber = unit.modemInit = unit.extraPort = "";
        const int base = SetupTextLength(unit, transmitters);
        // From the station as built, base is 7 + 8 + 31 = 46, so textsTaking(736) makes a project
        // name of 690 characters: 691 with its terminator, plus 45, gives 736.
        unit.projectName = std::string(static_cast<std::size_t>(length - base), 'p');
    }

    Logger unit;
    SensorGroup transmitters;
    LoggerGroup units{""};
};

struct Case {
    const char* what;
    std::function<void(Station&)> change;
    std::vector<std::string> yes;  // the questions answered Yes
    bool finished;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool listUpdated;
    int saves;
};

TEST(SetupFinish, ChecksInTheirOrderThenAsks) {
    sensorContext().reset();
    // Same two texts in two roles: both is the Yes answers, asked is the questions expected.
    const std::vector<std::string> both = {kConfirm, kSaveForLater};
    const std::vector<std::string> asked = {kConfirm, kSaveForLater};
    // The case names call callMode 2 on a modem unit calling on alarms, which needs a critical
    // channel; the station's transmitter has none.
    const auto noCritical = [](Station& s) {
        s.unit.connection = ConnectionKind::Modem;
        s.unit.callMode = 2;
    };
    // The failing cases give one message, no questions and no list update. When the user declines
    // to confirm, the list is still updated, so the update comes before the questions. The save
    // question is asked only after a Yes to the first, and 736 bytes fit exactly while 741 are
    // refused as 5 over.
    const std::vector<Case> cases = {
        {"all correct, saved for later", {}, both, true, {}, asked, true, 1},
        {"all correct, not saved", {}, {kConfirm}, true, {}, asked, true, 0},
        {"settings not confirmed", {}, {}, false, {}, {kConfirm}, true, 0},
        {"interval 0:00",
         [](Station& s) { s.unit.interval = 0; },
         both,
         false,
         {"Period 00 mins 00 secs!!"},
         {},
         false,
         0},
        {"no channel allocated",
         [](Station& s) {
             // The unit's channel and the transmitter each hold their own channel number, so both
             // are cleared.
             s.unit.at(0).channelNumber = -1;
             s.transmitters.at(0).channelNumber = -1;
         },
         both,
         false,
         {"No channels set"},
         {},
         false,
         0},
        {"texts filling the unit exactly",
         [](Station& s) { s.textsTaking(736); },
         both,
         true,
         {},
         asked,
         true,
         1},
        {"texts 5 over",
         [](Station& s) { s.textsTaking(741); },
         both,
         false,
         {"Sorry! Text strings are too long to fit in memory of unit, please shorten strings by a "
          "total of 5  characters."},
         {},
         false,
         0},
        {"modem unit calling on alarms without a critical channel",
         noCritical,
         both,
         false,
         {"At least one channel must be set for 'Critical Alarms' for external alarms to be sent."},
         {},
         false,
         0},
        {"modem unit calling at a fixed time",
         [](Station& s) {
             // Calling at a fixed time needs no critical channel.
             s.unit.connection = ConnectionKind::Modem;
             s.unit.callMode = 1;
         },
         both,
         true,
         {},
         asked,
         true,
         1},
        {"modem unit calling on alarms with a critical channel",
         [&](Station& s) {
             noCritical(s);
             // A criticalAlarm of 128 on the only transmitter is enough for the check to pass.
             s.transmitters.at(0).criticalAlarm = 128;
         },
         both,
         true,
         {},
         asked,
         true,
         1},
        {"cable unit calling on alarms",
         [](Station& s) { s.unit.callMode = 4; },
         both,
         true,
         {},
         asked,
         true,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station s;
        // An empty change leaves the station as built.
        if (c.change) c.change(s);
        AnsweringUser user(c.yes);
        int saves = 0;
        SetupFinishHooks hooks;
        hooks.units = &s.units;
        // The hook only counts calls, so nothing is written to disk.
        hooks.saveSetup = [&] { ++saves; };
        EXPECT_EQ(SetupFinish(s.unit, s.transmitters, user, hooks), c.finished);
        ASSERT_EQ(user.messages.size(), c.messages.size())
            << ::testing::PrintToString(user.messages);
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(user.messages[i].rfind(c.messages[i], 0), 0u) << user.messages[i];
        EXPECT_EQ(user.questions, c.questions);
        EXPECT_EQ(saves, c.saves);
        // The entry always exists, having been made by Station, so Find is dereferenced directly.
        const Logger& entry = *s.units.Find(kCode);
        if (c.listUpdated) {
            // Updated means the unit's connection, phone, port and project name were copied into
            // the list entry.
            EXPECT_EQ(entry.connection, s.unit.connection);
            EXPECT_EQ(entry.unitPhone, s.unit.unitPhone);
            EXPECT_EQ(entry.extraPort, s.unit.extraPort);
            EXPECT_EQ(entry.projectName, s.unit.projectName);
        } else {
            EXPECT_EQ(entry.connection, ConnectionKind::Radio);
            EXPECT_EQ(entry.projectName, "NewCU");
        }
    }
    sensorContext().reset();
}

// The unit's seven texts and the 32 channel descriptions, each with its terminator.
TEST(SetupFinish, TheTextLengthCountsEveryTextAndChannel) {
    Station s;
    // The seven texts sum to 11 + 3 + 5 + 1 + 4 + 4 + 5 = 33 bytes, each with its terminator.
    s.unit.projectName = "Cold store";  // 11
    s.unit.operatorName = "Op";         // 3
    s.unit.callNumber = "0123";         // 5
    s.unit.unitPhone = "";              // 1
    s.unit.serviceNumber = "999";       // 4
    s.unit.modemInit = "ATZ";           // 4
    s.unit.extraPort = "COM4";          // 5
    // "Chiller" on channel 0: 8; the 31 other channels 1 each.
    EXPECT_EQ(SetupTextLength(s.unit, s.transmitters), 33 + 8 + 31);
}

}  // namespace
}  // namespace vantor
