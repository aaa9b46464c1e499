#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "comms/TestComm.h"
#include "emulators/PrinterOutput.h"
#include "recorders/printer/PrinterLines.h"
#include "recorders/printer/PrinterListener.h"

namespace vantor::test {
namespace {

// A sink that calls `onLine` with the count of lines seen.
struct LineCounter final : PrinterLineSink {
    void lineAdded(const std::string&) override {
        if (onLine) onLine(++seen);
    }
    void listEmptied() override { ++emptied; }
    std::function<void(int)> onLine;
    int seen = 0;
    int emptied = 0;
};

// The PC listening to a unit's printer line on the simulated line, as the window
// does with the XB's port.
struct PrinterOnTheLine {
    explicit PrinterOnTheLine(PrinterOutputConfig config) : printer(std::move(config)) {
        // A listening that does not stop when it should ends as cancelled, not never.
        comm.view.cancelAtPoll = 200000;
    }

    // Listens, stopping once `stopAfter` lines have come (0: never).
    CommResult listen(PrinterListenMode mode, int stopAfter = 0) {
        counter.onLine = [this, stopAfter](int seen) {
            if (seen == stopAfter) listener.Stop();
        };
        return listener.Listen(mode);
    }

    PrinterOutput printer;
    TestComm comm{printer, UnitType::XB};
    LineCounter counter;
    PrinterLines lines{&counter};
    PrinterListener listener{comm.session, lines};
};

PrinterOutputConfig printout(std::vector<std::string> lines) {
    PrinterOutputConfig config;
    config.lines = std::move(lines);
    return config;
}

TEST(PrinterListenerTest, ListsAnXbPrintoutLineByLineUntilStopped) {
    const std::vector<std::string> expected = PrinterOutput::XbPrintoutLines({});
    PrinterOutputConfig config = printout(expected);
    // The printer waits for the line to come up: listening raises it.
    config.waitForLine = true;
    PrinterOnTheLine line(config);

    EXPECT_EQ(line.listen(PrinterListenMode::Continuous, static_cast<int>(expected.size())),
              CommResult::Ok);
    EXPECT_EQ(line.lines.list(), expected);
    EXPECT_EQ(line.lines.list().back(), loadString(str::PrintEndOfData));
    EXPECT_FALSE(line.listener.listening());
    EXPECT_EQ(line.comm.session.link(), nullptr);
    EXPECT_EQ(line.comm.opener.opened, std::vector<int>{line.comm.settings.xbPort});
}

TEST(PrinterListenerTest, APulseStopsAfterOneLineAndClosesThePort) {
    PrinterOnTheLine line(printout({"first line", "second line"}));
    EXPECT_EQ(line.listen(PrinterListenMode::Pulse), CommResult::Ok);
    EXPECT_EQ(line.lines.list(), std::vector<std::string>{"first line"});
    EXPECT_EQ(line.comm.session.link(), nullptr);
    EXPECT_FALSE(line.listener.listening());
}

TEST(PrinterListenerTest, ALongLineWithoutCarriageReturnIsCutAtThePrinterWidth) {
    PrinterOutputConfig config = printout({std::string(48, 'a') + std::string(12, 'b') + "\r"});
    config.lineEnd = "";
    PrinterOnTheLine line(config);
    EXPECT_EQ(line.listen(PrinterListenMode::Continuous, 2), CommResult::Ok);
    EXPECT_EQ(line.lines.list(),
              (std::vector<std::string>{std::string(48, 'a'), std::string(12, 'b')}));
}

TEST(PrinterListenerTest, ARepeatedPrintoutStartsTheListAgainAfterAHundredLines) {
    PrinterOutputConfig config = printout({"a", "b", "c"});
    config.repeat = true;
    config.every = Millis(1000);
    PrinterOnTheLine line(config);
    EXPECT_EQ(line.listen(PrinterListenMode::Continuous, 101), CommResult::Ok);
    EXPECT_EQ(line.counter.emptied, 1);
    // Line 101 is the second of the 34th printout.
    EXPECT_EQ(line.lines.list(), std::vector<std::string>{"b"});
    EXPECT_EQ(line.printer.printoutsStarted(), 34);
}

TEST(PrinterListenerTest, CancelEndsTheListeningAndClosesThePort) {
    // Nothing is printed: only the cancel ends the listening.
    PrinterOnTheLine line(printout({}));
    line.comm.view.cancelAtPoll = 50;
    EXPECT_EQ(line.listen(PrinterListenMode::Continuous), CommResult::Cancelled);
    EXPECT_TRUE(line.lines.list().empty());
    EXPECT_EQ(line.comm.session.link(), nullptr);
    EXPECT_FALSE(line.listener.listening());
}

TEST(PrinterListenerTest, APortThatCannotBeOpenedIsToldAndNothingIsListenedTo) {
    PrinterOnTheLine line(printout({"never shown"}));
    line.comm.opener.fail(line.comm.settings.xbPort, PortOpenError::Kind::InUse);
    EXPECT_EQ(line.listen(PrinterListenMode::Continuous), CommResult::PortUnavailable);
    ASSERT_FALSE(line.comm.user.messages.empty());
    EXPECT_EQ(line.comm.user.messages.back(), loadString(str::CannotOpenComport));
    EXPECT_TRUE(line.lines.list().empty());
    EXPECT_FALSE(line.listener.listening());
}

}  // namespace
}  // namespace vantor::test
