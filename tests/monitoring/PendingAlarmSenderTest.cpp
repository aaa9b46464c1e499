// Sending a waiting alarm: the page through the PC's modem to an emulated message
// centre, and extra routes that are retried on the same rules.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "comms/TestComm.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "monitoring/AlarmRoute.h"
#include "monitoring/paging/PageMessage.h"
#include "monitoring/station/PendingAlarmSender.h"
#include "monitoring/station/StationHooks.h"
#include "shell/Settings.h"

namespace vantor {
namespace {

using Protocol = MessageCentre::Protocol;

// 1'700'000'000 minus its remainder 800 modulo 3600 is 1'699'999'200, a whole multiple of 3600, so
// kNow lands 300 units, minute 5, after an hour boundary.
constexpr Time kHour = 1'700'000'000 - 1'700'000'000 % 3600;
constexpr Time kNow = kHour + 5 * 60;  // minute 5
constexpr int kModemPort = 3;
const std::string kServiceNumber = "0000000011";
const std::string kRecipient = "12345";

// A route whose answers are given in advance (the last one repeated).
struct FakeRoute final : AlarmRoute {
    explicit FakeRoute(std::deque<bool> answers) : answers(std::move(answers)) {}
    std::string name() const override { return "fake"; }
    bool Send(const AlarmMessage& message) override {
        sent.push_back(message);
        // Runs after the message is recorded but before the answer is taken, so a test can call
        // back into the sender while this send is still in progress.
        if (duringSend) duringSend();
        // The deque must hold at least one answer; with {false, true} the first call returns false
        // and pops, leaving {true} for every later call.
        const bool ok = answers.front();
        if (answers.size() > 1) answers.pop_front();
        return ok;
    }
    std::deque<bool> answers;
    std::vector<AlarmMessage> sent;
    std::function<void()> duringSend;
};

// The PC's modem on "COM port for Modem", a message centre behind it; a unit's
// document with an alarm waiting on channel 0 and the "Alarms" window open.
struct Station {
    // Setting refuse makes the emulated centre turn pages down, which is how the tests get a
    // failed page.
    explicit Station(int service, Protocol protocol = Protocol::Ascii, bool refuse = false)
        : centre({protocol, refuse}), modem(centre), comm(modem) {
        comm.settings.modemPort = kModemPort;
        settings.messageService = service;
        settings.smsServiceNumber = kServiceNumber;
        settings.alarmNumber = kRecipient;
        hooks.alarmsWindowOpen = [] { return true; };
        hooks.setAlarmsTitle = [this](std::string_view t) { titles.emplace_back(t); };
        doc.title = "store5.vtd";
        doc.unit.unitType = UnitType::CollectionUnit;
        doc.unit.serialNumber = 0x1234;
        doc.unit.projectName = "P";
        doc.unit.unitPhone = "9";
        test::AddChannels(doc.unit, {1});
        doc.unit.at(0).name = "N";
        doc.unit.lastAlarmChannel = 1;
        // The alarm waits: a delivery must bring alarmToSend to 0, and every failure case checks
        // that it stays 1.
        doc.unit.alarmToSend = 1;
    }

    // Declaration order matters here: the modem is built on the centre and the test comm on the
    // modem.
    MessageCentre centre;
    HayesModem modem;
    test::TestComm comm;
    FixedClock clock{kNow};
    Settings settings;
    // The sender is handed this field, and after a failure the tests read it back doubled.
    int period = 2;
    StationHooks hooks;
    std::vector<std::string> titles;
    test::RecordingSessionView pageView;
    PendingAlarmSender sender{comm.context, pageView, settings, period, clock, hooks};
    Logdata doc{clock, comm.user};
};

TEST(PendingAlarmSender, EachPagingServiceDeliversTheAlarmText) {
    const struct {
        int service;
        Protocol protocol;
    } cases[] = {{4, Protocol::Ascii}, {5, Protocol::Tap}, {6, Protocol::Ucp}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        Station s(c.service, c.protocol);
        EXPECT_TRUE(s.sender.SendPendingAlarm(s.doc));
        EXPECT_EQ(s.centre.accepted(),
                  (std::vector<MessageCentre::Message>{{kRecipient, AlarmPageText(s.doc.unit)}}));
        EXPECT_EQ(s.modem.dialledNumber(), kServiceNumber);
        EXPECT_EQ(s.comm.opener.opened, std::vector<int>{kModemPort});
        EXPECT_EQ(s.doc.unit.alarmToSend, 0);
        EXPECT_EQ(s.period, 2) << "a success leaves the period";
        // After a delivered page the title is plain Alarms, and sendingAlarm drops once the call
        // returns.
        EXPECT_EQ(s.titles, std::vector<std::string>{"Alarms"});
        EXPECT_EQ(s.pageView.titles.front(), "Sending alarm");
        EXPECT_FALSE(s.sender.sendingAlarm);
    }
}

TEST(PendingAlarmSender, ARefusedPageDoublesThePeriodAndCountsDown) {
    Station s(5, Protocol::Tap, true);
    // A refused page still counts as an attempt, so the call returns true. The alarm stays
    // waiting, the period doubles from 2 to 4, and since the next multiple is 8, the title shows 8
    // - 5 = 3 minutes.
    EXPECT_TRUE(s.sender.SendPendingAlarm(s.doc));
    EXPECT_EQ(s.doc.unit.alarmToSend, 1);
    EXPECT_EQ(s.period, 4);
    // Minute 5: the next minute 4 divides is 8.
    EXPECT_EQ(s.titles, std::vector<std::string>{"Alarm will be sent in < 3 min"});
}

TEST(PendingAlarmSender, APortThatDoesNotOpenLeavesThePeriod) {
    Station s(4);
    // The modem port reports InUse, so nothing is dialled; unlike a refusal, this neither doubles
    // the period nor changes the title.
    s.comm.opener.fail(kModemPort, PortOpenError::Kind::InUse);
    EXPECT_TRUE(s.sender.SendPendingAlarm(s.doc));
    EXPECT_EQ(s.period, 2);
    EXPECT_EQ(s.doc.unit.alarmToSend, 1);
    EXPECT_TRUE(s.titles.empty());
    EXPECT_TRUE(s.centre.accepted().empty());
}

TEST(PendingAlarmSender, WithoutAWayOutNothingIsSent) {
    // None of 0, 3 and 7 pages through the modem, and no route is added, so there is no way out:
    // the call returns false and the modem port is never opened.
    for (const int service : {0, 3, 7}) {
        SCOPED_TRACE(service);
        Station s(service);
        EXPECT_FALSE(s.sender.SendPendingAlarm(s.doc));
        EXPECT_TRUE(s.comm.opener.opened.empty());
        EXPECT_EQ(s.doc.unit.alarmToSend, 1);
    }
}

TEST(PendingAlarmSender, AnAttemptWhileOneRunsIsRefused) {
    Station s(3);
    FakeRoute route({true});
    bool second = true;
    // The nested call happens inside the route's Send while the first call runs; it must return
    // false and must not send a second time.
    route.duringSend = [&] { second = s.sender.SendPendingAlarm(s.doc); };
    s.sender.AddRoute(route);
    EXPECT_TRUE(s.sender.SendPendingAlarm(s.doc));
    EXPECT_FALSE(second);
    EXPECT_EQ(route.sent.size(), 1u);
}

TEST(PendingAlarmSender, ARouteHasTheTextSubjectProjectAndFile) {
    Station s(3);
    FakeRoute route({true});
    s.sender.AddRoute(route);
    s.sender.SendPendingAlarm(s.doc);
    ASSERT_EQ(route.sent.size(), 1u);
    EXPECT_EQ(route.sent[0].text, AlarmPageText(s.doc.unit));
    EXPECT_EQ(route.sent[0].subject, "Alarm at P");
    EXPECT_EQ(route.sent[0].projectName, "P");
    EXPECT_EQ(route.sent[0].fileName, "store5.vtd");
    EXPECT_EQ(s.doc.unit.alarmToSend, 0);
}

// A way that delivered is not asked again; the alarm waits for the others.
TEST(PendingAlarmSender, RetriesGoOnlyToTheWaysThatFailed) {
    const struct {
        const char* name;
        int service;
        bool refusePage;
        std::deque<bool> routeAnswers;
        std::vector<int> waitingAfter;  // alarmToSend after each attempt
        std::vector<int> periodAfter;
        std::vector<std::size_t> routeSends;
        std::size_t pagesAccepted;
    } cases[] = {
        {"route fails once", 3, false, {false, true}, {1, 0}, {4, 4}, {1, 2}, 0},
        {"page delivered, route fails once", 4, false, {false, true}, {1, 0}, {4, 4}, {1, 2}, 1},
        {"route delivered, page refused", 4, true, {true}, {1, 1}, {4, 8}, {1, 1}, 0},
        {"route keeps failing", 3, false, {false}, {1, 1}, {4, 8}, {1, 2}, 0},
    };
    // In "route delivered, page refused", the first attempt sends by the route and the refused
    // page doubles the period to 4. The second attempt skips the route, which stays at 1 send; the
    // page is refused again and the period reaches 8. In "page delivered, route fails once", the
    // route's second answer clears the alarm without doubling 4 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Station s(c.service, Protocol::Ascii, c.refusePage);
        FakeRoute route(c.routeAnswers);
        s.sender.AddRoute(route);
        // The loop runs waitingAfter.size() times, so periodAfter and routeSends must have at
        // least as many entries.
        for (std::size_t attempt = 0; attempt < c.waitingAfter.size(); ++attempt) {
            SCOPED_TRACE(attempt);
            EXPECT_TRUE(s.sender.SendPendingAlarm(s.doc));
            EXPECT_EQ(s.doc.unit.alarmToSend, c.waitingAfter[attempt]);
            EXPECT_EQ(s.period, c.periodAfter[attempt]);
            EXPECT_EQ(route.sent.size(), c.routeSends[attempt]);
        }
        // Counted at the end because a page that went through is not repeated by later attempts.
        EXPECT_EQ(s.centre.accepted().size(), c.pagesAccepted);
    }
}

}  // namespace
}  // namespace vantor
