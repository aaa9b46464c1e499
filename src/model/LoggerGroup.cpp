/*
 * Keeps the collection units as owned Loggers and stores them in a binary archive: a version word
 * and the title, then for each unit a code word, a connection number and three strings, closed by
 * a zero code word and an end text. Load builds the units into a local list and swaps it in only
 * after the closing word is read. Update refreshes the unit found by code or appends a new one.
 * Find, Remove and AnyNonCable all match or scan units by serial number or connection.
 */
#include "model/LoggerGroup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/StoredNumber.h"
#include "base/StringId.h"
#include "base/User.h"

namespace vantor {

namespace {

// Keeps only the low 16 bits, since codes are stored as words: 65537 is written as 1, and 65536 as
// 0.
std::uint16_t word(int value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

std::unique_ptr<Logger> newCollectionUnit(int code) {
    auto unit = std::make_unique<Logger>();
    unit->unitType = UnitType::CollectionUnit;
    unit->serialNumber = code;
    return unit;
}

}  // namespace

// The list is replaced only once the whole file has been read.
int LoggerGroup::Load(const std::string& path) {
    const std::string file =
        path.empty() ? (std::filesystem::path(appDirectory_) / kFileName).string() : path;
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    ArchiveReader archive(in);
    // The version is taken from the file even when the title check below then fails.
    version = archive.readWord();
    if (archive.readString() != kTitle) return 0;
    std::vector<std::unique_ptr<Logger>> loaded;
    for (;;) {
        const int code = archive.readWord();
        // The zero word written after the last unit ends the list.
        if (code == 0) break;
        auto unit = newCollectionUnit(code);
        unit->connection =
            fromStoredNumber<ConnectionKind>(static_cast<std::int32_t>(archive.readDword()));
        unit->projectName = archive.readString();
        unit->unitPhone = archive.readString();
        unit->extraPort = archive.readString();
        loaded.push_back(std::move(unit));
    }
    units_ = std::move(loaded);
    return 1;
}

// A unit with code 0 is left out: its zero word would end the list for every unit
// after it when the file is read back.
int LoggerGroup::Save(User& user) const {
    const std::string path = (std::filesystem::path(appDirectory_) / kFileName).string();
    std::error_code reason;
    const bool saved = writeFileAtomically(
        path,
        [this](std::ostream& out) {
            ArchiveWriter archive(out);
            archive.writeWord(kFileVersion);
            archive.writeString(kTitle);
            for (const auto& unit : units_) {
                // The check uses the low word, so a code such as 65536, which would be written as
                // 0, is left out too.
                if (word(unit->serialNumber) == 0) continue;
                archive.writeWord(word(unit->serialNumber));
                archive.writeLong(storedNumber(unit->connection));
                archive.writeString(unit->projectName);
                archive.writeString(unit->unitPhone);
                archive.writeString(unit->extraPort);
            }
            archive.writeWord(0);
            archive.writeString(kEndText);
            // A false result here makes writeFileAtomically report failure, which Save turns into
            // the message and 0.
            return archive.good();
        },
        &reason);
    if (!saved) {
        user.message(cannotSaveFileMessage(path, reason));
        return 0;
    }
    return 1;
}

Logger* LoggerGroup::Update(int code, const std::string& projectText, const std::string& telephone,
                            const std::string& networkPath, ConnectionKind connectionKind,
                            bool keepConnection) {
    if (Logger* unit = Find(code)) {
        // A project name already held is kept; only an empty one takes the new text.
        if (unit->projectName.empty()) unit->projectName = projectText;
        // With keepConnection true, phone, extra port and connection stay as they were.
        if (!keepConnection) {
            unit->unitPhone = telephone;
            unit->extraPort = networkPath;
            unit->connection = connectionKind;
        }
        return unit;
    }
    auto unit = newCollectionUnit(code);
    unit->projectName = projectText;
    unit->unitPhone = telephone;
    unit->extraPort = networkPath;
    unit->connection = connectionKind;
    units_.push_back(std::move(unit));
    return units_.back().get();
}

void LoggerGroup::Remove(int code) {
    // Removes every unit with that code, while Find returns only the first.
    std::erase_if(units_, [code](const auto& unit) { return unit->serialNumber == code; });
}

Logger* LoggerGroup::Find(int code) {
    for (auto& unit : units_) {
        if (unit->serialNumber == code) return unit.get();
    }
    return nullptr;
}

bool LoggerGroup::AnyNonCable() const {
    return std::any_of(units_.begin(), units_.end(),
                       [](const auto& unit) { return unit->connection != ConnectionKind::Cable; });
}

}  // namespace vantor
