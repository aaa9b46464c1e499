#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuRadioTests.h"
#include "sensors/BitReverse.h"

namespace vantor {
namespace {

constexpr int kCode = 0x04D2;  // 1234, the unit on the cable
const test::Bytes kSync{0xF0, 0xF0, 0xAA, 0xAA};
const test::Bytes kPreamble{0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xAA, 0xAA};

test::Bytes operator+(test::Bytes a, const test::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How often `frame` occurs in `heard`.
int count(const test::Bytes& heard, const test::Bytes& frame) {
    int n = 0;
    for (auto it = heard.begin();
         (it = std::search(it, heard.end(), frame.begin(), frame.end())) != heard.end(); ++it)
        ++n;
    return n;
}

// The test window: every output shown is kept, and Stop is pressed at the first look
// at the window after `stopWhen` holds.
class TestWindow final : public SessionView {
public:
    void setTitle(std::string_view) override {}
    void setItemText(int item, std::string_view text) override {
        if (item == kItemTestOutput) outputs.emplace_back(text);
    }
    void setProgress(int) override {}
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view) override {}
    bool pollCancel() override {
        if (tests != nullptr && !stopped && stopWhen && stopWhen()) {
            stopped = true;
            tests->Stop();
        }
        return false;
    }

    CuRadioTests* tests = nullptr;
    std::function<bool()> stopWhen;
    bool stopped = false;
    std::vector<std::string> outputs;
};

// A collection unit on a cable that answers the identify frame.
struct RadioTestRun {
    RadioTestRun() : comm(cu) {
        cu.on({0x50, 0x50}, kSync + test::Bytes{'R', 'R', kCode >> 8, kCode & 0xFF});
        comm.unit.baudRate = 9600;
        window.tests = &tests;
    }

    test::ScriptedDevice cu;
    test::TestComm comm;
    TestWindow window;
    CommContext context{comm.ports, comm.settings, comm.user, window};
    PortSession session{context, comm.unit};
    CuRadioTests tests{session};
};

TEST(CuRadioTests, EchoRepliesAreCountedAndShown) {
    RadioTestRun r;
    const test::Bytes fftt{'f', 'f', 't', 't', 0x04, 0xD2, 0xD2};
    // Counter 1 comes back, counter 2 gets the unit's own reply, counter 3 a wrong number.
    r.cu.on(fftt + test::Bytes(5, 1), kSync + test::Bytes{' ', ' ', '1', 0, 0});
    r.cu.on(fftt + test::Bytes(5, 2),
            kSync + test::Bytes{'R', 'R', ReverseBits(12), ReverseBits(34), ReverseBits(5)});
    r.cu.on(fftt + test::Bytes(5, 3), kSync + test::Bytes{'0', '0', '7', 'x', 'y'});
    r.window.stopWhen = [&] { return count(r.cu.received, fftt) == 4; };

    const std::string shown = r.tests.Both(kCode);
    // A reply that is not the unit's own is shown as text, up to a NUL.
    EXPECT_EQ(shown, std::string("  1") + "1234: 5 " + "007xy");
    EXPECT_EQ(r.tests.hits(1), 1);
    EXPECT_EQ(r.tests.hits(2), 0);
    EXPECT_EQ(r.tests.hits(3), 0);
    // The fourth round had no answer; the window's output was emptied by Stop.
    EXPECT_EQ(r.window.outputs.back(), "");
    EXPECT_EQ(r.session.link(), nullptr);
}

TEST(CuRadioTests, ARepeaterIsAskedByTheCodeOfItsSerialNumber) {
    EXPECT_EQ(CuRadioTests::RepeaterCode(1234), 0x0C22);
    EXPECT_EQ(CuRadioTests::RepeaterCode(99), 99);
    EXPECT_EQ(CuRadioTests::RepeaterCode(3100), 31 * 256);

    RadioTestRun r;
    const test::Bytes frame = kPreamble + test::Bytes{'T', 'T', 0x0C, 0x22, 0x22};
    r.cu.on({'T', 'T', 0x0C, 0x22, 0x22}, kSync + test::Bytes{'R', 'R', 0, 0, 0});
    r.window.stopWhen = [&] { return count(r.cu.received, frame) == 4; };
    EXPECT_EQ(r.tests.Repeaters(1234), "0000: 0 0000: 0 0000: 0 ");
    EXPECT_EQ(r.comm.unit.unitType, UnitType::Repeater);
    EXPECT_EQ(count(r.cu.received, {'f', 'f'}), 0);
}

TEST(CuRadioTests, EchoTextShowsTheUnitsReplyReversedAndAnythingElseAsItCame) {
    struct Case {
        std::string reply;
        std::string shown;
    };
    const std::string rr{'R', 'R', static_cast<char>(ReverseBits(1)),
                         static_cast<char>(ReverseBits(2)), static_cast<char>(ReverseBits(42))};
    for (const Case& c :
         {Case{rr, "0102:42 "}, Case{"12345", "12345"}, Case{"RR", "RR"}, Case{"", ""}}) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(CuRadioTests::EchoText(c.reply), c.shown);
    }
}

TEST(CuRadioTests, TheEchoOutputStartsAfreshBeyond250Characters) {
    RadioTestRun r;
    const test::Bytes fftt{'f', 'f', 't', 't', 0x04, 0xD2, 0xD2};
    r.cu.on(fftt, kSync + test::Bytes{'a', 'b', 'c', 'd', 'e'});
    // 51 replies of five characters make 255; the 52nd empties the text first, and the
    // 53rd (Stop comes while the unit is asked the 54th time) follows it.
    r.window.stopWhen = [&] { return count(r.cu.received, fftt) == 54; };
    const std::string shown = r.tests.Both(kCode);
    EXPECT_EQ(shown, "abcdeabcde");
}

TEST(CuRadioTests, TheStreamsRunUntilStop) {
    struct Case {
        const char* what;
        std::function<std::string(CuRadioTests&)> test;
        std::string shown;
        test::Bytes pattern;
    };
    const Case cases[] = {
        {"Characters", [](CuRadioTests& t) { return t.Characters(); },
         "Test receivers: sending 1234", test::Bytes(64, 0xD2)},
        {"Receivers", [](CuRadioTests& t) { return t.Receivers(); },
         loadString(str::TuneReceiversSending),
         test::Bytes{0xAA, 0xAA, 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RadioTestRun r;
        r.comm.unit.serialNumber = kCode;
        r.window.stopWhen = [&] { return r.cu.received.size() > 2000; };
        EXPECT_EQ(c.test(r.tests), c.shown);
        EXPECT_TRUE(r.window.stopped);
        EXPECT_EQ(r.session.link(), nullptr);
        // After the last preamble nothing but the pattern.
        const auto start = std::find_end(r.cu.received.begin(), r.cu.received.end(),
                                         kPreamble.begin(), kPreamble.end());
        ASSERT_NE(start, r.cu.received.end());
        const test::Bytes after(start + static_cast<std::ptrdiff_t>(kPreamble.size()),
                                r.cu.received.end());
        ASSERT_GE(after.size(), 2000u - kPreamble.size() - 100);
        EXPECT_TRUE(std::equal(c.pattern.begin(), c.pattern.end(), after.begin()));
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], c.pattern[i % c.pattern.size()]) << i;
    }
}

TEST(CuRadioTests, TuningBytesAreCountedEachSecond) {
    RadioTestRun r;
    r.comm.unit.connection = ConnectionKind::Radio;  // reached without a handshake
    // From second 2 on, 40 tuning bytes and 10 others a second, in the middle of it.
    for (int second = 2; second <= 5; ++second)
        r.cu.sendAt(Millis(second * 1000 + 300), test::Bytes(40, 0xAA) + test::Bytes(10, 0x55));
    r.window.stopWhen = [&] { return r.comm.now() > Millis(5800); };
    r.tests.Transmitters();
    const std::string counted = formatString(str::TuneTransmittersCount, {40});
    EXPECT_EQ(std::count(r.window.outputs.begin(), r.window.outputs.end(), counted), 3);
    // Nothing is shown after Stop has emptied the output.
    EXPECT_EQ(r.window.outputs.back(), "");
    EXPECT_NE(std::find(r.window.outputs.begin(), r.window.outputs.end(),
                        loadString(str::TuneTransmitters)),
              r.window.outputs.end());
}

TEST(CuRadioTests, ATestEndsQuietlyWhenTheUnitCannotBeFound) {
    test::ScriptedDevice nobody;
    test::TestComm comm(nobody);
    comm.unit.baudRate = 9600;
    CuRadioTests tests(comm.session);
    EXPECT_EQ(tests.Both(kCode), "");
    EXPECT_EQ(count(nobody.received, {'t', 't'}), 0);
}

}  // namespace
}  // namespace vantor
