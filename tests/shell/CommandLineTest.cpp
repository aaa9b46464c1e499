/*
 * Checks ParseCommandLine. Switches start with - or / in either letter case, and only their first
 * two characters count. The first argument that is not a switch becomes the file, and --app-dir
 * takes its value from the next argument or from after the equals sign.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace vantor {
namespace {

// The parsed line in short: only what differs from an empty command line.
std::string describe(const CommandLine& line) {
    std::string d;
    auto add = [&d](const std::string& part) { d += (d.empty() ? "" : " ") + part; };
    // forcedValue 0 stands for no -f switch. Each set field adds one word, in a fixed order.
    if (line.forcedValue != 0) add("f" + std::to_string(line.forcedValue));
    if (line.highResolutionTiming) add("q");
    if (line.touchKeyboard) add("k");
    if (line.watchdog) add("w");
    if (!line.fileToOpen.empty()) add("file:" + line.fileToOpen);
    if (!line.appDirectory.empty()) add("app:" + line.appDirectory);
    if (!line.error.empty()) add("error");
    return d;
}

// Missing -f values, or values below 2, give 2. Digits stop at the first non-digit, and a value
// too large for int is clamped to 2147483647. --app-dir with no value, or an empty one, is an
// error.
TEST(CommandLine, ParsesSwitchesFileAndAppDirectory) {
    const struct {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{"-f1"}, "f2"},
        {{"-f0"}, "f2"},
        {{"-f"}, "f2"},
        {{"/F12"}, "f12"},
        {{"-f7x"}, "f7"},
        {{"-f99999999999"}, "f2147483647"},
        {{"-q"}, "q"},
        {{"/Q"}, "q"},
        {{"-Q"}, "q"},
        {{"/q"}, "q"},
        {{"-quiet"}, "q"},  // only the first two characters count
        {{"-k", "/W"}, "k w"},
        {{"-x"}, ""},  // unknown letters are ignored
        {{"file.vtd", "-q"}, "q file:file.vtd"},
        {{"one.vtd", "two.vtd"}, "file:one.vtd"},
        {{"/home/ann/Freezer.vtd"}, "file:/home/ann/Freezer.vtd"},
        {{"/x.vtd"}, "file:/x.vtd"},
        {{"-5"}, "file:-5"},
        {{"--app-dir", "/opt/v", "-w"}, "w app:/opt/v"},
        {{"--app-dir=/opt/v"}, "app:/opt/v"},
        {{"--app-dir"}, "error"},
        {{"--app-dir="}, "error"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(describe(ParseCommandLine(c.args)), c.expected);
    }
}

}  // namespace
}  // namespace vantor
