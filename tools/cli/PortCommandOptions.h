#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantor::cli {

// The options of a command that talks to a device: "--name VALUE" for the names in
// `valued`, "--name" alone for those in `flags`, each at most once; nothing else.
struct PortCommandOptions {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool has(const std::string& flag) const { return flags.contains(flag); }
    std::string value(const std::string& name) const {
        const auto v = values.find(name);
        return v == values.end() ? std::string() : v->second;
    }
};

// The usage error, or "" when the arguments are good. Every name in `required` must
// be given.
std::string parsePortCommand(const std::string& command, const std::vector<std::string>& args,
                             const std::set<std::string>& valued,
                             const std::set<std::string>& flags,
                             const std::vector<std::string>& required, PortCommandOptions& options);

// A whole number of seconds from 1 to `most`; false for anything else.
bool parseSeconds(const std::string& text, int most, int& seconds);

}  // namespace vantor::cli
