#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "model/TextExport.h"

namespace vantor {

class Logdata;
class Sensor;
class Store;

// What a document tells its views after a change.
enum class DocumentUpdate {
    Redraw,       // everything may have changed
    RecordAdded,  // one live record was appended; the document is modified
    LiveReading,  // a channel took a live reading: the current readings change
};

// What the life of a recording needs of the running program: its folders and
// settings, and the few things only the program (windows, dialogs, other documents)
// can do. Every hook may be left empty: the operation then goes without it.
struct DocumentEnvironment {
    std::string dataDirectory;        // "Data Directory": recordings, live files
    std::string appDirectory;         // "App Directory": demonstration documents
    Store* store = nullptr;           // where "Live1".."Live10" are kept
    int fileNameType = 0;             // "FileName Type"
    bool automaticReading = false;    // AutoRead "enabled" above 0
    int messageService = 0;           // AutoRead "message service"
    int lastContactedUnit = 10;       // "Serial Number": the collection unit last contacted
    TextExportOptions exportOptions;  // short-date format and "Record Numbers Wanted"

    // The most codes a live recording's buffer may use; 0: as many as memory allows.
    // When the limit is reached, each new record pushes out the oldest one.
    std::size_t liveBufferLimit = 0;

    // Free bytes on the drive of a folder; nothing when it cannot be told. Empty: the
    // file system is asked.
    std::function<std::optional<std::uintmax_t>(const std::string& folder)> freeSpace;
    // The "&Archive" command, run while the disk is too small for an automatic save
    // (automatic reading paused meanwhile). False: the user gave up making room.
    std::function<bool()> runArchive;
    // The views of the document are told what changed.
    std::function<void(Logdata&, DocumentUpdate)> update;
    // A line for the main window's status bar.
    std::function<void(const std::string&)> status;
    // The live-value items of a channel are refreshed (when the service runs).
    std::function<void(Logdata&, Sensor&)> publishLiveValue;
    // A text export written with TAB separators is shown to the user.
    std::function<void(const std::string& path)> showTextFile;
    // A saved document joins the recent-file list.
    std::function<void(const std::string& path)> addRecentFile;
    // The settings are written back (after a save dialog changed the data folder).
    std::function<void()> saveSettings;
    // Before a live recording is closed: the watchdog's question and password. False
    // keeps the document open.
    std::function<bool(Logdata&)> mayStopLive;
    // After a live recording stopped: the live collection window closes when no other
    // document records live.
    std::function<void(Logdata&)> liveStopped;

    std::optional<std::uintmax_t> availableSpace(const std::string& folder) const {
        if (freeSpace) return freeSpace(folder);
        std::error_code error;
        const auto space = std::filesystem::space(folder.empty() ? "." : folder, error);
        if (error) return std::nullopt;
        return space.available;
    }
    std::optional<std::uintmax_t> availableSpace() const { return availableSpace(dataDirectory); }

    void notify(Logdata& doc, DocumentUpdate what) const {
        if (update) update(doc, what);
    }
    void showStatus(const std::string& text) const {
        if (status) status(text);
    }
};

}  // namespace vantor
