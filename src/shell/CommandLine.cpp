#include "shell/CommandLine.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

namespace vantor {

namespace {

constexpr std::string_view kAppDirOption = "--app-dir";

bool isLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

// "-x" or "/x". A path here may start with "/" too: an argument with a further "/"
// or a "." after its slash names a file, not a switch.
bool isSwitch(std::string_view arg) {
    if (arg.size() < 2 || !isLetter(arg[1])) return false;
    if (arg[0] == '-') return true;
    return arg[0] == '/' && arg.find_first_of("/.", 1) == std::string_view::npos;
}

// The decimal number after "f"; what is not a number counts as 0, and a number too
// large for an int as the largest one.
int forcedNumber(std::string_view digits) {
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    (void)end;
    if (ec == std::errc::result_out_of_range) return digits.front() == '-' ? INT_MIN : INT_MAX;
    return ec == std::errc() ? n : 0;
}

void applySwitch(CommandLine& line, std::string_view arg) {
    switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
        case 'f': {
            const int n = arg.size() > 2 ? forcedNumber(arg.substr(2)) : 0;
            line.forcedValue = n < 2 ? 2 : n;
            break;
        }
        case 'q': line.highResolutionTiming = true; break;
        case 'k': line.touchKeyboard = true; break;
        case 'w': line.watchdog = true; break;
        default: break;  // other letters are ignored
    }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        if (arg == kAppDirOption || (arg.starts_with(kAppDirOption) &&
                                     arg[kAppDirOption.size()] == '=')) {
            std::string_view dir;
            if (arg.size() > kAppDirOption.size()) {
                dir = arg.substr(kAppDirOption.size() + 1);
            } else if (i + 1 < arguments.size()) {
                dir = arguments[++i];
            }
            if (dir.empty()) {
                line.error = "--app-dir needs a directory";
                return line;
            }
            line.appDirectory = std::string(dir);
        } else if (isSwitch(arg)) {
            applySwitch(line, arg);
        } else if (line.fileToOpen.empty()) {
            line.fileToOpen = std::string(arg);
        }
    }
    return line;
}

}  // namespace vantor
