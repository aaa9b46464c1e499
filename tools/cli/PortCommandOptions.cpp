/*
 * Checks the arguments of the device commands against the option names each command allows,
 * filling a PortCommandOptions, and parses whole-number counts such as a line limit.
 */
#include "PortCommandOptions.h"

#include "base/MessageFormat.h"
#include "base/StringId.h"

namespace vantor::cli {

std::string parsePortCommand(const std::string& command, const std::vector<std::string>& args,
                             const std::set<std::string>& valued,
                             const std::set<std::string>& flags,
                             const std::vector<std::string>& required,
                             PortCommandOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--" ends the options; anything after it would be a file, which these commands never
        // take.
        if (arg == "--") {
            if (i + 1 < args.size()) return formatString(str::CommandTakesNoFile, {command});
            break;
        }
        if (flags.contains(arg)) {
            options.flags.insert(arg);
            continue;
        }
        if (!valued.contains(arg)) {
            // A word without "--" is taken for a file name; a "--" word in neither set is an
            // unknown option.
            if (!arg.starts_with("--")) return formatString(str::CommandTakesNoFile, {command});
            return formatString(str::CommandUnknownOption, {command, arg});
        }
        // The next word is taken as the value even when it starts with "--": "--port --out" sets
        // port to "--out".
        if (i + 1 == args.size() || args[i + 1].empty())
            return formatString(str::CommandNeedsValue, {command, arg});
        options.values[arg] = args[++i];
    }
    for (const std::string& name : required) {
        if (!options.values.contains(name))
            return formatString(str::CommandNeedsOption, {command, name});
    }
    return "";
}

bool parseSeconds(const std::string& text, int most, int& seconds) {
    // Nine digits at most keeps n below 10^9, so the sum cannot overflow; "007" gives 7, and "0"
    // fails the range check.
    if (text.empty() || text.size() > 9) return false;
    long long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > most) return false;
    seconds = static_cast<int>(n);
    return true;
}

}  // namespace vantor::cli
