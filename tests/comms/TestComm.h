#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/User.h"
#include "comms/CommSettings.h"
#include "comms/Link.h"
#include "comms/LoggingLink.h"
#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/PortTable.h"
#include "comms/SessionView.h"
#include "comms/cu/CuDiscovery.h"
#include "comms/cu/CuProtocol.h"
#include "emulators/SimulatedLink.h"
#include "model/Logger.h"
#include "sensors/SensorUnit.h"

namespace vantor {

// Results in failure messages: the result's number and the byte or block number.
inline void PrintTo(const ByteResult& b, std::ostream* os) {
    *os << "{result " << static_cast<int>(b.result) << ", byte " << b.value << "}";
}
inline void PrintTo(const BlockResult& b, std::ostream* os) {
    *os << "{result " << static_cast<int>(b.result) << ", block " << b.number << "}";
}

}  // namespace vantor

namespace vantor::test {

// A byte that arrived, and nothing that did.
inline ByteResult got(int b) {
    return ByteResult{CommResult::Ok, b};
}
inline const ByteResult kNothing{CommResult::TimedOut, -1};

// What the conversation did to its port, counted by the link the opener hands out.
struct LinkCounts {
    int purgeRx = 0;
    int purgeTx = 0;
    int setLine = 0;
    int writes = 0;
    int drains = 0;
};

// A link that forwards to a line the fixture keeps, so that closing a port (which
// destroys the slot's link) neither resets the virtual clock nor forgets the device,
// and that counts the calls tests ask about.
class SharedLink final : public Link {
public:
    SharedLink(Link& inner, LinkCounts& counts) : inner_(inner), counts_(counts) {}

    std::string name() const override { return inner_.name(); }
    std::size_t write(std::span<const std::uint8_t> bytes) override {
        ++counts_.writes;
        return inner_.write(bytes);
    }
    std::size_t txQueued() override { return inner_.txQueued(); }
    bool drain(Millis timeout) override {
        ++counts_.drains;
        return inner_.drain(timeout);
    }
    int readByte() override { return inner_.readByte(); }
    std::size_t rxAvailable() override { return inner_.rxAvailable(); }
    bool waitForData(Millis timeout) override { return inner_.waitForData(timeout); }
    void purgeRx() override {
        ++counts_.purgeRx;
        inner_.purgeRx();
    }
    void purgeTx() override {
        ++counts_.purgeTx;
        inner_.purgeTx();
    }
    bool setLine(const LineSettings& settings) override {
        ++counts_.setLine;
        return inner_.setLine(settings);
    }
    LineSettings line() const override { return inner_.line(); }
    bool setDtr(bool on) override { return inner_.setDtr(on); }
    bool setRts(bool on) override { return inner_.setRts(on); }
    bool setBreak(bool on) override { return inner_.setBreak(on); }
    Micros now() override { return inner_.now(); }
    void sleep(Micros duration) override { inner_.sleep(duration); }

private:
    Link& inner_;
    LinkCounts& counts_;
};

// Hands out links on one simulated line to `device` for every COM number, or the
// failure set for a COM number. With `log` set, every conversation is hex-dumped to it.
class TestOpener final : public PortOpener {
public:
    explicit TestOpener(Device& device) : line(device, "simulated") {}

    std::unique_ptr<Link> open(int comNumber, const LineSettings& settings,
                               PortOpenError& error) override {
        opened.push_back(comNumber);
        openSettings.push_back(settings);
        if (auto f = failures.find(comNumber); f != failures.end()) {
            error = f->second;
            return nullptr;
        }
        line.setLine(settings);
        std::unique_ptr<Link> link = std::make_unique<SharedLink>(line, counts);
        if (log != nullptr) link = std::make_unique<LoggingLink>(std::move(link), *log);
        return link;
    }
    std::string deviceName(int comNumber) const override {
        auto d = deviceNames.find(comNumber);
        return d == deviceNames.end() ? std::string() : d->second;
    }

    void fail(int comNumber, PortOpenError::Kind kind, int code = 0, std::string detail = {}) {
        failures[comNumber] = PortOpenError{kind, code, std::move(detail)};
    }

    SimulatedLink line;
    LinkCounts counts;
    std::vector<int> opened;
    std::vector<LineSettings> openSettings;
    std::map<int, PortOpenError> failures;
    std::map<int, std::string> deviceNames;
    std::ostream* log = nullptr;
};

// The window as the tests see it: everything shown is kept, and Cancel is clicked on
// the `cancelAtPoll`-th poll (1-based; 0 never).
class RecordingSessionView final : public SessionView {
public:
    void setTitle(std::string_view t) override { titles.emplace_back(t); }
    void setItemText(int item, std::string_view text) override { items[item] = std::string(text); }
    void setProgress(int percent) override { progress.push_back(percent); }
    void showRetryControls(bool shown) override { retryShown = shown; }
    void setPortStatus(std::string_view text) override { portStatus.emplace_back(text); }
    bool pollCancel() override { return ++polls == cancelAtPoll; }
    void sessionEnded() override { ++sessionsEnded; }
    void beep(int times) override { beeps += times; }

    std::string title() const { return titles.empty() ? std::string() : titles.back(); }
    std::string item(int id) const {
        auto i = items.find(id);
        return i == items.end() ? std::string() : i->second;
    }
    std::string lastPortStatus() const {
        return portStatus.empty() ? std::string() : portStatus.back();
    }

    std::vector<std::string> titles;
    std::map<int, std::string> items;
    std::vector<int> progress;
    bool retryShown = false;
    std::vector<std::string> portStatus;
    int polls = 0;
    int cancelAtPoll = 0;
    int sessionsEnded = 0;
    int beeps = 0;
};

// A conversation with `device` in three lines:
//
//   ScriptedDevice cu;
//   TestComm comm(cu);                 // a collection unit on COM1, by cable
//   ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
//
// Settings, unit and view may be changed before the link is opened. The backends talk
// through the session.
struct TestComm {
    // `answerYes`: how every question of the conversation is answered.
    explicit TestComm(Device& device, UnitType unitType = UnitType::CollectionUnit,
                      bool answerYes = false)
        : opener(device), user(answerYes) {
        unit.unitType = unitType;
    }

    Micros now() { return opener.line.now(); }

    TestOpener opener;
    PortTable ports{opener};
    CommSettings settings;
    RecordingUser user;
    RecordingSessionView view;
    Logger unit;
    CommContext context{ports, settings, user, view};
    PortSession session{context, unit};
    ModemDialogue modem{session};
    CuDiscovery discovery{session};
    CuProtocol protocol{session};
};

// A user whose answers are given in advance, the last one repeated.
class ScriptedUser final : public User {
public:
    explicit ScriptedUser(std::vector<bool> answers) : answers_(std::move(answers)) {}
    void message(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view q) override { return answer(q); }
    bool askRetryCancel(std::string_view q) override { return answer(q); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::function<void(std::string_view)> onQuestion;  // told each question as it is asked

private:
    bool answer(std::string_view q) {
        questions.emplace_back(q);
        if (onQuestion) onQuestion(q);
        const std::size_t i = std::min(questions.size(), answers_.size()) - 1;
        return answers_.empty() ? false : answers_[i];
    }
    std::vector<bool> answers_;
};

}  // namespace vantor::test
