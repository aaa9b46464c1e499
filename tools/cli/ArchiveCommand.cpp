// vantor-cli archive --to FOLDER [--move] [--yes] [--] FILE...: copies or moves
// recordings to an archive folder as the "&Archive" command does, from the last file
// given to the first, and remembers the day in the last archive date. Another
// recording of the same name in the archive is replaced only with --yes; without it,
// that file stays where it is and the exit status is 1.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "CliUser.h"
#include "base/Clock.h"
#include "model/FileArchive.h"
#include "platform/AppPaths.h"
#include "platform/FileSync.h"
#include "platform/QSettingsStore.h"
#include "shell/Settings.h"

namespace vantor::cli {

namespace {

namespace fs = std::filesystem;

// Nobody at the terminal can clear the cause of a failed copy between two tries, so
// --yes retries one file at most this often and then cancels.
constexpr int kMaxRetries = 3;

struct ArchiveOptions {
    std::string target;
    std::vector<fs::path> files;
    bool move = false;
    bool yes = false;
};

// The usage error, or "" when the arguments are good.
std::string parseArchive(const std::vector<std::string>& args, ArchiveOptions& options) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            options.files.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--to") {
            if (i + 1 == args.size() || args[i + 1].empty()) return "archive: --to needs a folder";
            if (!options.target.empty()) return "archive: --to given twice";
            options.target = args[++i];
        } else if (arg == "--move") {
            options.move = true;
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            return "archive: unknown option '" + arg + "'";
        }
    }
    if (options.target.empty()) return "archive needs --to FOLDER";
    if (options.files.empty()) return "archive needs a file";
    // Two files of one name would land on one archive file: the second would replace
    // the first, and a move would have deleted the first one's source.
    std::map<fs::path, const fs::path*> byName;
    for (const fs::path& file : options.files) {
        const auto [it, added] = byName.emplace(file.filename(), &file);
        if (!added)
            return "archive: " + it->second->string() + " and " + file.string() +
                   " have the same name";
    }
    return "";
}

// Answers as the terminal's user does, with a limit on retrying one failed copy.
class ArchiveUser final : public User {
public:
    explicit ArchiveUser(bool yes) : yes_(yes) {}

    void message(std::string_view text) override { cancelling_.message(text); }
    bool askYesNo(std::string_view question) override {
        return yes_ ? retrying_.askYesNo(question) : cancelling_.askYesNo(question);
    }
    bool askRetryCancel(std::string_view question) override {
        if (question != lastQuestion_) {
            lastQuestion_ = question;
            retries_ = 0;
        }
        if (!yes_ || retries_ == kMaxRetries) return cancelling_.askRetryCancel(question);
        ++retries_;
        return retrying_.askRetryCancel(question);
    }

private:
    bool yes_;
    CliUser retrying_{true};
    CliUser cancelling_{false};
    std::string lastQuestion_;
    int retries_ = 0;
};

// Writes back only the settings the run changed (the last archive date).
bool saveChangedSettings(const Settings& before, const Settings& after, QSettingsStore& store) {
    const std::vector<SettingEntry> old = SettingsEntries(before);
    const std::vector<SettingEntry> now = SettingsEntries(after);
    bool changed = false;
    for (std::size_t i = 0; i < now.size() && i < old.size(); ++i) {
        if (now[i].value == old[i].value) continue;
        changed = true;
        if (const int* value = std::get_if<int>(&now[i].value)) {
            store.writeInt(now[i].section, now[i].name, *value);
        } else {
            store.writeString(now[i].section, now[i].name, std::get<std::string>(now[i].value));
        }
    }
    return !changed || store.sync();
}

}  // namespace

int runArchiveCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    ArchiveOptions options;
    if (const std::string problem = parseArchive(args, options); !problem.empty()) {
        return usageError(problem);
    }
    QSettingsStore store;
    const SystemClock clock;
    const Settings before =
        LoadSettings(store, clock, AppPaths(global.appDirectory).dataDirectory());
    Settings settings = before;
    ArchiveUser user(options.yes);

    FileArchive archive(user, clock, settings.lastArchiveDate);
    archive.setFolderSync(&syncFileToDisk);
    const ArchiveResult result = archive.CopySelected(options.files, options.target, options.move);

    bool complete = !result.stopped;
    for (const ArchivedFile& file : result.archived) {
        const bool moved = options.move && !file.sourceKept;
        std::printf("%s %s -> %s\n", moved ? "moved" : "copied", file.source.c_str(),
                    file.destination.c_str());
        if (file.sourceKept) {
            std::fprintf(stderr, "vantor-cli: %s: copied, but not deleted\n", file.source.c_str());
            complete = false;
        }
    }
    for (const fs::path& file : result.kept) {
        const fs::path archived = fs::path(options.target) / file.filename();
        std::fprintf(stderr, "vantor-cli: %s: not archived, %s kept\n", file.c_str(),
                     archived.c_str());
        complete = false;
    }
    for (const fs::path& file : result.notArchived) {
        std::fprintf(stderr, "vantor-cli: %s: not archived\n", file.c_str());
    }
    if (!saveChangedSettings(before, settings, store)) {
        std::fprintf(stderr, "vantor-cli: the last archive date could not be saved in %s\n",
                     store.fileName().toLocal8Bit().constData());
    }
    return complete ? kExitOk : kExitFailure;
}

}  // namespace vantor::cli
