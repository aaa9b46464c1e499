/*
 * Checks LoggerGroup's list file of collection units from end to end. Tests build the expected
 * file bytes by hand with header and appendUnit, then save or load through a LoggerGroup rooted in
 * a fresh temporary folder and compare bytes or loaded units. Going by the bytes built here, a
 * file is a version word and a title, then one record per unit (a 16-bit code, a 32-bit connection
 * number and three texts), ended by a zero code. Save() and Load() with no argument both use
 * vt.cdu in the group's folder, and a failed load must leave the list in memory as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveError.h"
#include "base/User.h"
#include "model/LoggerGroup.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Bytes = test::FileBytes;
using test::AppendBytes;
using test::AppendText;
using test::ReadFileBytes;
using test::WriteFileBytes;

// One unit record of the file.
void appendUnit(Bytes& out, int code, int connection, const std::string& project,
                const std::string& phone, const std::string& port) {
    // Both numbers are written low byte first: code 1234 (0x04D2) becomes D2 04, and connection -1
    // becomes FF FF FF FF. The code's high byte is not masked, so only codes up to 0xFFFF give two
    // clean bytes.
    AppendBytes(out, {code & 0xFF, code >> 8, connection & 0xFF, (connection >> 8) & 0xFF,
                      (connection >> 16) & 0xFF, (connection >> 24) & 0xFF});
    AppendText(out, project);
    AppendText(out, phone);
    AppendText(out, port);
}

// Starts a file with the version word 2, low byte first, then the title that Load checks. Any
// other title gives a file that Load refuses with 0.
Bytes header(const std::string& title = "Vantor Collection Units") {
    Bytes out;
    AppendBytes(out, {0x02, 0x00});
    AppendText(out, title);
    return out;
}

// Each test gets a fresh temporary folder. dir_ is initialised from temp_, so temp_ must stay
// declared first for the folder to exist before its path is read.
class LoggerGroupTest : public ::testing::Test {
protected:
    // The file that Save() and the argument-free Load() use inside the group's folder.
    fs::path file() const { return dir_ / "vt.cdu"; }

    test::TempFolder temp_;
    fs::path dir_ = temp_.path();
};

// Three units cover a named modem unit, a network unit with only a port, and an Unknown
// connection, which is stored as -1. A reload must give back version 2, every unit typed as a
// collection unit, and the same fields.
TEST_F(LoggerGroupTest, FileRoundTripWithItsExactBytes) {
    LoggerGroup group(dir_.string());
    group.Update(1234, "North", "0123", "", ConnectionKind::Modem, false);
    group.Update(2001, "", "", "COM4", ConnectionKind::Network, false);
    group.Update(3002, "Unset", "", "", ConnectionKind::Unknown, false);
    RecordingUser user;
    ASSERT_EQ(group.Save(user), 1);
    EXPECT_TRUE(user.messages.empty());

    Bytes expected = header();
    appendUnit(expected, 1234, storedNumber(ConnectionKind::Modem), "North", "0123", "");
    appendUnit(expected, 2001, storedNumber(ConnectionKind::Network), "", "", "COM4");
    appendUnit(expected, 3002, -1, "Unset", "", "");
    // A zero code ends the unit list, and the text End follows it with its three-byte length.
    AppendBytes(expected, {0x00, 0x00, 0x03, 'E', 'n', 'd'});
    EXPECT_EQ(ReadFileBytes(file()), expected);

    LoggerGroup loaded(dir_.string());
    ASSERT_EQ(loaded.Load(), 1);
    EXPECT_EQ(loaded.version, 2);
    ASSERT_EQ(loaded.size(), 3u);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.at(i).unitType, UnitType::CollectionUnit);
        EXPECT_EQ(loaded.at(i).serialNumber, group.at(i).serialNumber);
        EXPECT_EQ(loaded.at(i).connection, group.at(i).connection);
        EXPECT_EQ(loaded.at(i).projectName, group.at(i).projectName);
        EXPECT_EQ(loaded.at(i).unitPhone, group.at(i).unitPhone);
        EXPECT_EQ(loaded.at(i).extraPort, group.at(i).extraPort);
    }
}

// The list keeps a unit's connection as a DWORD: every number loads as its kind, and one
// without a name is written back as it was read.
TEST_F(LoggerGroupTest, EveryStoredConnectionNumberLoadsAsItsKindAndSavesBack) {
    // Each stored number is paired with the kind it should load as. 9 has no named kind, so
    // fromStoredNumber gives a value that must still save as 9.
    const std::pair<int, ConnectionKind> table[] = {
        {-1, ConnectionKind::Unknown}, {0, ConnectionKind::Cable},
        {1, ConnectionKind::Radio},    {2, ConnectionKind::Modem},
        {3, ConnectionKind::Network},  {9, fromStoredNumber<ConnectionKind>(9)},
    };
    Bytes bytes = header();
    int code = 1000;
    for (const auto& [number, kind] : table) appendUnit(bytes, code++, number, "P", "", "");
    AppendBytes(bytes, {0x00, 0x00, 0x03, 'E', 'n', 'd'});
    WriteFileBytes(file(), bytes);

    LoggerGroup group(dir_.string());
    ASSERT_EQ(group.Load(), 1);
    ASSERT_EQ(group.size(), std::size(table));
    for (std::size_t i = 0; i < group.size(); ++i) {
        EXPECT_EQ(group.at(i).connection, table[i].second) << table[i].first;
        EXPECT_EQ(storedNumber(group.at(i).connection), table[i].first);
    }
    SilentUser user;
    ASSERT_EQ(group.Save(user), 1);
    // Saving must reproduce the file byte for byte, including the unnamed number 9 and the End
    // trailer.
    EXPECT_EQ(ReadFileBytes(file()), bytes);
}

// A zero code ends the list even when more unit bytes follow. Load(path) reads a file other than
// vt.cdu, and the stored connection 1 loads as Radio.
TEST_F(LoggerGroupTest, LoadStopsAtTheFirstZeroCode) {
    Bytes bytes = header();
    appendUnit(bytes, 1000, 1, "A", "", "");
    AppendBytes(bytes, {0x00, 0x00});
    appendUnit(bytes, 2000, 1, "B", "", "");  // after the end: never read
    const fs::path other = dir_ / "other.cdu";
    WriteFileBytes(other, bytes);

    LoggerGroup group(dir_.string());
    ASSERT_EQ(group.Load(other.string()), 1);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.at(0).serialNumber, 1000);
    EXPECT_EQ(group.at(0).connection, ConnectionKind::Radio);
}

// Three failed loads in turn: no file yet returns 0, a foreign title returns 0, and a file cut
// inside a unit record throws ArchiveError. After all three, the unit added before them is still
// the only one.
TEST_F(LoggerGroupTest, MissingForeignAndDamagedFiles) {
    LoggerGroup group(dir_.string());
    group.Update(1000, "Kept", "", "", ConnectionKind::Cable, false);
    EXPECT_EQ(group.Load(), 0);

    Bytes foreign = header("Other Collection Units");
    appendUnit(foreign, 2000, 0, "", "", "");
    AppendBytes(foreign, {0x00, 0x00});
    WriteFileBytes(file(), foreign);
    EXPECT_EQ(group.Load(), 0);

    Bytes cut = header();
    appendUnit(cut, 2000, 0, "Project", "", "");
    // Dropping the last three bytes ends the file inside the record's texts, with no terminator.
    cut.resize(cut.size() - 3);
    WriteFileBytes(file(), cut);
    EXPECT_THROW(group.Load(), ArchiveError);

    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.at(0).projectName, "Kept");
}

// Update on a known code returns the same Logger. A stored project name is kept, and only an empty
// one takes the new name. With keepConnection false the phone, port and connection are replaced;
// with true they stay as first given.
TEST_F(LoggerGroupTest, UpdateKeepsOrReplacesTheConnection) {
    struct Case {
        const char* what;
        std::string storedProject;
        bool keepConnection;
        std::string project;
        std::string phone;
        std::string port;
        ConnectionKind connection;
    };
    const Case cases[] = {
        {"replaced", "North", false, "North", "999", "COM9", ConnectionKind::Network},
        {"kept", "North", true, "North", "111", "COM1", ConnectionKind::Modem},
        {"empty project filled", "", true, "South", "111", "COM1", ConnectionKind::Modem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggerGroup group(dir_.string());
        Logger* first =
            group.Update(1234, c.storedProject, "111", "COM1", ConnectionKind::Modem, false);
        ASSERT_NE(first, nullptr);
        Logger* again =
            group.Update(1234, "South", "999", "COM9", ConnectionKind::Network, c.keepConnection);
        EXPECT_EQ(again, first);
        ASSERT_EQ(group.size(), 1u);
        EXPECT_EQ(again->unitType, UnitType::CollectionUnit);
        EXPECT_EQ(again->projectName, c.project);
        EXPECT_EQ(again->unitPhone, c.phone);
        EXPECT_EQ(again->extraPort, c.port);
        EXPECT_EQ(again->connection, c.connection);
    }
}

// Codes may repeat in a file. Both 1000 units load, Find returns the first, and Remove(1000) drops
// both, leaving only 2000. AnyNonCable is false on an empty group and true while the Radio unit is
// present.
TEST_F(LoggerGroupTest, RemoveFindAndAnyNonCable) {
    Bytes bytes = header();
    appendUnit(bytes, 1000, 0, "first", "", "");
    appendUnit(bytes, 2000, 0, "", "", "");
    appendUnit(bytes, 1000, 1, "second", "", "");
    AppendBytes(bytes, {0x00, 0x00});
    WriteFileBytes(file(), bytes);
    LoggerGroup group(dir_.string());
    EXPECT_FALSE(group.AnyNonCable());
    ASSERT_EQ(group.Load(), 1);

    EXPECT_EQ(group.Find(1000)->projectName, "first");
    EXPECT_EQ(group.Find(3000), nullptr);
    EXPECT_TRUE(group.AnyNonCable());

    group.Remove(1000);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.Find(1000), nullptr);
    EXPECT_FALSE(group.AnyNonCable());
    // Removing a code that is not in the list changes nothing.
    group.Remove(4000);
    EXPECT_EQ(group.size(), 1u);

    group.Update(5000, "", "", "", ConnectionKind::Unknown,
                 false);  // not chosen yet counts as not cable
    EXPECT_TRUE(group.AnyNonCable());
}

// A unit with code 0 is left out of the file, where a zero code would end the list, so only Coded
// comes back.
TEST_F(LoggerGroupTest, AUnitWithoutCodeIsNotSaved) {
    LoggerGroup group(dir_.string());
    group.Update(0, "No code", "", "", ConnectionKind::Cable, false);
    group.Update(1000, "Coded", "", "", ConnectionKind::Cable, false);
    SilentUser user;
    ASSERT_EQ(group.Save(user), 1);
    LoggerGroup loaded(dir_.string());
    ASSERT_EQ(loaded.Load(), 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(0).projectName, "Coded");
}

// The folder does not exist, so opening vt.cdu fails. Save returns 0, reports one message naming
// the full path and the system's reason, and keeps the unit in memory.
TEST_F(LoggerGroupTest, SaveIntoAMissingFolderReportsThePath) {
    const fs::path missing = dir_ / "missing";
    LoggerGroup group(missing.string());
    group.Update(1000, "A", "", "", ConnectionKind::Cable, false);
    RecordingUser user;
    EXPECT_EQ(group.Save(user), 0);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], "Cannot save file " + (missing / "vt.cdu").string() +
                                    "\nReason: No such file or directory");
    EXPECT_EQ(group.size(), 1u);
}

}  // namespace
}  // namespace vantor
