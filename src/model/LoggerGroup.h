#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Logger.h"

namespace vantor {

class User;

// The collection units the program has talked to, kept in "vt.cdu" in the App
// Directory: CU code, connection, project name, phone number and extra port.
class LoggerGroup {
public:
    static constexpr const char* kClassName = "LoggerGroup";
    static constexpr std::uint16_t kSchema = 1;
    static constexpr const char* kFileName = "vt.cdu";
    static constexpr const char* kTitle = "Vantor Collection Units";
    static constexpr const char* kEndText = "End";
    static constexpr std::uint16_t kFileVersion = 2;

    explicit LoggerGroup(std::string appDirectory) : appDirectory_(std::move(appDirectory)) {}

    // An empty path means the App Directory's "vt.cdu". Returns 0 for a missing file
    // or a foreign title; throws ArchiveError for a damaged one.
    int Load(const std::string& path = "");
    // Writes "vt.cdu" atomically; "Cannot save file %s" on failure (returns 0). A unit
    // with code 0 is left out, as its code would end the list when read back.
    int Save(User& user) const;

    Logger* Update(int code, const std::string& projectText, const std::string& telephone,
                   const std::string& networkPath, ConnectionKind connectionKind,
                   bool keepConnection);
    void Remove(int code);
    Logger* Find(int code);
    bool AnyNonCable() const;

    std::size_t size() const { return units_.size(); }
    bool empty() const { return units_.empty(); }
    Logger& at(std::size_t i) { return *units_[i]; }
    const Logger& at(std::size_t i) const { return *units_[i]; }

    int version = 0;

private:
    std::string appDirectory_;
    std::vector<std::unique_ptr<Logger>> units_;
};

}  // namespace vantor
