/*
 * Saves and restores a unit's set-up as an archive: the unit record, two words and, except for XB
 * units, the transmitter list. Saving writes the whole archive through writeFileAtomically and
 * reports a failure as a cannot-save message. Restoring reads the file into memory and first
 * parses it into copies, with a silent user. A damaged file is then reported with the part that
 * broke, and the unit and list stay untouched. Only then are the same bytes parsed into the real
 * objects, the unit's identity fields put back, and every transmitter pointed at the unit.
 */
#include "model/SetupFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"

namespace vantor {

namespace {

// Only an XB unit's set-up leaves out the transmitter list, both when saving and when restoring.
bool holdsTransmitterList(UnitType type) {
    return type != UnitType::XB;
}

// The part of the file being read, for the message about a damaged one.
enum class Part { UnitRecord, Words, TransmitterList };

int partText(Part part) {
    switch (part) {
        case Part::UnitRecord:
            return str::UnitRecordPart;
        case Part::Words:
            return str::SetupWordsPart;
        case Part::TransmitterList:
            return str::TransmitterListPart;
    }
    // Reached only for a value outside the enum, so every path returns a string id.
    return str::WholeFilePart;
}

// Reads the file's content into `unit` and `transmitters`; `part` follows the reading.
// The unit's own identity is not touched here.
void readSetup(const std::string& bytes, Logger& unit, SensorGroup& transmitters, bool withList,
               User& user, Part& part) {
    std::istringstream in(bytes);
    ArchiveReader archive(in);
    // part is set before each read, so when one throws, the caller's variable names the part that
    // was being read.
    part = Part::UnitRecord;
    unit.Serialize(archive, user);
    part = Part::Words;
    unit.printHours = archive.readWord();
    unit.printoutOption = archive.readWord();
    if (withList) {
        part = Part::TransmitterList;
        transmitters.Serialize(archive);
    }
}

// What a set-up restored onto a unit leaves as it was.
struct UnitIdentity {
    explicit UnitIdentity(const Logger& unit)
        : unitType(unit.unitType),
          cuModel(unit.cuModel),
          connection(unit.connection),
          serialNumber(unit.serialNumber),
          serialPrefix(unit.serialPrefix),
          modelByte(unit.modelByte) {}

    void putBack(Logger& unit) const {
        unit.unitType = unitType;
        unit.cuModel = cuModel;
        unit.connection = connection;
        unit.serialNumber = serialNumber;
        unit.serialPrefix = serialPrefix;
        unit.modelByte = modelByte;
    }

    UnitType unitType;
    CuModel cuModel;
    ConnectionKind connection;
    int serialNumber;
    int serialPrefix;
    int modelByte;  // the model code of an XC recorder
};

}  // namespace

std::string SetupFileExtension(UnitType type) {
    if (type == UnitType::XB) return "sxb";
    if (type == UnitType::XC) return "sxc";
    return "scu";
}

bool SaveSetupFile(const std::string& path, const Logger& unit, const SensorGroup& transmitters,
                   User& user) {
    std::error_code reason;
    const bool saved = writeFileAtomically(
        path,
        [&](std::ostream& out) {
            ArchiveWriter archive(out);
            unit.Serialize(archive);
            archive.writeWord(static_cast<std::uint16_t>(unit.printHours));
            archive.writeWord(static_cast<std::uint16_t>(unit.printoutOption));
            if (holdsTransmitterList(unit.unitType)) transmitters.Serialize(archive);
            // A failed write on the stream makes the callback report false.
            return archive.good();
        },
        &reason);
    if (!saved) user.message(cannotSaveFileMessage(path, reason));
    return saved;
}

bool RestoreSetupFile(const std::string& path, Logger& unit, SensorGroup& transmitters,
                      User& user) {
    const std::string cannotOpen = formatString(str::CannotOpenFile, {fileNameForMessage(path)});
    std::error_code error;
    // A folder is refused before any opening, with the same message as an unreadable file.
    if (std::filesystem::is_directory(path, error)) {
        user.message(cannotOpen);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // An empty file copies nothing, which the stream counts as a failure.
    if (!in.is_open() || !(content << in.rdbuf() || in.peek() == EOF) || in.bad()) {
        user.message(cannotOpen);
        return false;
    }
    const std::string bytes = content.str();

    // Taken before any reading, because readSetup may overwrite these fields and putBack restores
    // them after the real read.
    const UnitIdentity identity(unit);
    const bool withList = holdsTransmitterList(identity.unitType);
    // The whole file is read into copies first: a damaged one changes nothing.
    {
        // The copy starts from the unit, so any field the archive does not fill keeps the unit's
        // value, as it will in the real read.
        Logger unitCopy;
        unitCopy.CopyFrom(unit);
        SensorGroup listCopy;
        // The trial read talks to a silent user, so messages from Serialize reach the user only
        // once, in the second read.
        SilentUser quiet;
        Part part = Part::UnitRecord;
        try {
            readSetup(bytes, unitCopy, listCopy, withList, quiet, part);
        } catch (const ArchiveError&) {
            user.message(withFileAndReason(
                cannotOpen, "", formatString(str::FileDamagedIn, {loadString(partText(part))})));
            return false;
        }
    }
    Part part = Part::UnitRecord;
    // Second parse of the same bytes, this time into the real unit and list, after they parsed
    // without error into the copies.
    readSetup(bytes, unit, transmitters, withList, user, part);
    identity.putBack(unit);
    // Each transmitter read from the file is pointed at this unit.
    for (std::size_t i = 0; i < transmitters.size(); ++i) transmitters.at(i).unit = &unit;
    return true;
}

// Parses only the unit record: a file that is missing, or short or damaged there, gives nothing,
// and whatever follows the record is never looked at.
std::optional<UnitType> SetupFileUnitType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    Logger unit;
    SilentUser quiet;
    try {
        ArchiveReader archive(in);
        unit.Serialize(archive, quiet);
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
    return unit.unitType;
}

}  // namespace vantor
