/*
 * Runs the command line's export command on a recording built byte by byte and checks the text
 * files it writes. The fixture writes that recording into its folder before each test and pins TZ
 * to UTC. exported() runs an export with the given options, checks the exit code and the path
 * printed on the output line, then returns the written file's contents. The tests compare a whole
 * CSV, pick out lines under changed options or in the tab-separated TXT form, and check that a bad
 * output path, bad options and folder outputs fail without leaving files behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliHarness.h"

namespace vantor {
namespace {

using test::ByteImage;
using test::coldStoreUnitRecord;
using test::sensorRecord;

constexpr std::uint32_t kStart = 1'700'000'040;  // 14 Nov 2023 22:14:00 UTC

// A collection unit 12-34 with "Freezer, left" in zone 1 and "Chiller" in zone 2,
// three records inside the alarm limits, a note on record 2 and no alarm.
QByteArray recordingFile() {
    ByteImage f;
    coldStoreUnitRecord(f);
    // Two named sensors in zones 1 and 2: the expected exports list "Freezer, left" as channel 1
    // of zone 1, and "Chiller" under zone 2.
    sensorRecord(f, 0x01140101, 1, 0, "Freezer, left", 1);
    sensorRecord(f, 0x01140102, 3, 1, "Chiller", 2);
    sensorRecord(f, 0, 0, 0xFFFF, "N", 1);

    // Three records. The start tag's kStart becomes the export's 22:14 start, and the end tag's
    // kStart + 120 becomes its 22:16 finish: two minutes, matching three records a minute apart.
    f.u16(3)
        .str(" Stt")
        .u32(kStart)
        .str(" End")
        .u32(kStart + 120)
        .str(" Ini")
        .u32(kStart - 60)
        .str(" Rec")
        .u16(3);
    // Codes come two per record in channel order. The expected zone 1 column reads 2.0, 5.0, 7.5
    // from the first of each pair, and zone 2 reads 3.0, 4.0, 6.0 from the second.
    for (unsigned c : {1020u, 1030u, 1050u, 1040u, 1075u, 1060u}) f.code(c);
    // 0xFFFF closes the list of codes after the three records.
    f.code(0xFFFF);
    f.u16(1).u16(0).u16(1).u16(0).u16(0).u16(0).u16(0).u16(0);

    f.u16(1).u16(0xFFFF).u16(1).u16(5);
    f.u8('C').u8('N').u8('o').u8('t').u8('e');
    // The note text is written twice, yet the expected exports show "door open" only once, on
    // record 2.
    for (int copy = 0; copy < 2; ++copy) f.u32(2).str("door open").u32(0xFFFF);
    f.u32(0).str("").u32(0);
    // the alarm list: only its terminator
    f.u32(0)
        .u32(0xFFFFFFFF)
        .u32(0)
        .u32(static_cast<std::uint32_t>(-100000))
        .u32(0)
        .str("")
        .str("")
        .u32(kStart + 500)
        .u32(0)
        .u32(0)
        .u32(0);
    return f.bytes();
}

class ExportCli : public test::CliTest<> {
protected:
    void SetUp() override {
        // The base setup provides dir_ and env_, which are used below, so a fatal failure there
        // must stop this setup too.
        ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
        // The expected texts show the recording's times in UTC.
        env_.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        // write() stores the bytes in the test folder and gives back the path. Its failures show
        // up through gtest, which is why HasFailure is checked next.
        source_ = write(QStringLiteral("cold.vtd"), recordingFile());
        ASSERT_FALSE(HasFailure()) << "the recording to export could not be written";
    }

    // Runs an export and gives the file it wrote; the output line names it (what the
    // line adds in brackets is checked elsewhere).
    std::string exported(const QStringList& options, const QString& expectedPath) {
        // The source goes right after the command name, before any options.
        const Result r = run(QStringList{QStringLiteral("export"), source_} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Only the text before " (" is compared, so a bracketed note such as "(replaced)" does not
        // affect these tests.
        EXPECT_EQ(
            QString::fromUtf8(r.out.trimmed()).section(QStringLiteral(" ("), 0, 0).toStdString(),
            expectedPath.toStdString());
        QFile file(expectedPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << expectedPath.toStdString();
        // If the file did not open, readAll yields nothing, and the empty text then fails the
        // caller's comparisons.
        return file.readAll().toStdString();
    }

    // Path of the recording written in SetUp, passed to every export.
    QString source_;
};

TEST_F(ExportCli, CsvOfTheWholeRecording) {
    const QString target = dir_.filePath(QStringLiteral("cold.csv"));
    const std::string text = exported({QStringLiteral("--csv"), target}, target);

    // The fourth line carries the time of the export.
    const std::string opening = "\r\n\r\n\r\nVantor recorder s/no.,12-34,,\"";
    ASSERT_TRUE(text.starts_with(opening)) << text;
    // The export's own time closes the opening line. Searching for the next CRLF from the
    // opening's end skips that time, so the rest can be compared exactly whatever the clock says.
    const std::size_t rest = text.find("\r\n", opening.size());
    ASSERT_NE(rest, std::string::npos);
    // Average 4.8 is (2.0 + 5.0 + 7.5) / 3 = 4.83, shown to one place. Max 7.5 is stamped 22:16
    // and Min 2.0 is stamped 22:14, the times of records 3 and 1.
    EXPECT_EQ(text.substr(rest),
              "\r\n"
              "\r\n"
              "Project / Operator: ,Cold store,Op\r\n"
              "CU phone / PC Phone:,?,?\r\n"
              "Recording every ,1 mins 0 secs\r\n"
              "Readings start: ,\"22:14, 14 Nov 2023\"\r\n"
              "Readings finish: ,\"22:16, 14 Nov 2023\"\r\n"
              "\r\n"
              ": Zone 1\r\n"
              "\r\n"
              "Chan,Description,Max,,Min,,Average,\r\n"
              "  1,\"Freezer, left\",  7.5,\"22:16, 14 Nov\",  2.0,\"22:14, 14 Nov\",  4.8,\r\n"
              "\r\n"
              "Chan,Description,Alarm : Delay,High,Low,,Serial No:,\r\n"
              "  1,\"Freezer, left\",,10,  8.0,  0.0,,01.20.01.01,\r\n"
              "\r\n"
              "3,readings stored\r\n"
              "\r\n"
              "Record  ,,,  1,\r\n"
              "1,14 Nov 2023,22:14,  2.0,\r\n"
              "2,14 Nov 2023,22:15,  5.0,door open,\r\n"
              "3,14 Nov 2023,22:16,  7.5,\r\n"
              "\r\n\rEnd of Data\r\n\r\r\n"
              "No Alarms exceeded");
}

TEST_F(ExportCli, OptionsShapeTheExport) {
    struct Case {
        QStringList options;
        const char* outName;  // the file written
        const char* headerLine;
        const char* data;  // from the data heading to the end
    };
    // Every case's text ends the same way as the whole-recording CSV.
    const std::string footer = "\r\n\rEnd of Data\r\n\r\r\nNo Alarms exceeded";
    // Zone 2 swaps in the Chiller's readings 3.0, 4.0, 6.0. Record numbers off drops the first
    // column of each data line. The short date option changes both the header's start line and
    // each record's date. Zone 0 keeps the record rows but has no reading column.
    const Case cases[] = {
        {{QStringLiteral("--zone"), QStringLiteral("2")},
         "cold.csv",
         ": Zone 2",
         "Record  ,,,  2,\r\n1,14 Nov 2023,22:14,  3.0,\r\n2,14 Nov 2023,22:15,  4.0,door open,\r\n"
         "3,14 Nov 2023,22:16,  6.0,\r\n"},
        {{QStringLiteral("--record-numbers"), QStringLiteral("off")},
         "cold.csv",
         ": Zone 1",
         ",,  1,\r\n14 Nov 2023,22:14,  2.0,\r\n14 Nov 2023,22:15,  5.0,door open,\r\n"
         "14 Nov 2023,22:16,  7.5,\r\n"},
        {{QStringLiteral("--short-date"), QStringLiteral("yyyy-MM-dd")},
         "cold.csv",
         "Readings start: ,\"2023 Nov 14, 22:14\"",
         "Record  ,,,  1,\r\n1,2023 Nov 14,22:14,  2.0,\r\n2,2023 Nov 14,22:15,  5.0,door open,\r\n"
         "3,2023 Nov 14,22:16,  7.5,\r\n"},
        {{QStringLiteral("--record-numbers"), QStringLiteral("on"), QStringLiteral("--zone"),
          QStringLiteral("1")},
         "cold.csv",
         "  1,\"Freezer, left\",  7.5,",
         "Record  ,,,  1,\r\n1,14 Nov 2023,22:14,  2.0,\r\n2,14 Nov 2023,22:15,  5.0,door open,\r\n"
         "3,14 Nov 2023,22:16,  7.5,\r\n"},
        {{QStringLiteral("--zone"), QStringLiteral("0")},
         "cold.csv",
         ": Zone 0",
         "Record  ,,,\r\n1,14 Nov 2023,22:14,\r\n2,14 Nov 2023,22:15,door open,\r\n"
         "3,14 Nov 2023,22:16,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        // The chosen name's extension gives way to the file kind, as the save dialog's does.
        const QString target = dir_.filePath(QStringLiteral("cold.dat"));
        // The options follow --csv and its target, so each case changes a plain CSV export. Every
        // case expects cold.csv to be written rather than the cold.dat asked for.
        const std::string text = exported(QStringList{QStringLiteral("--csv"), target} + c.options,
                                          dir_.filePath(c.outName));
        // Prefixing CRLF ties the header line to the start of a line.
        EXPECT_NE(text.find(std::string("\r\n") + c.headerLine), std::string::npos) << text;
        const std::size_t data = text.find("readings stored\r\n\r\n");
        ASSERT_NE(data, std::string::npos);
        // 19 is the length of "readings stored\r\n\r\n" (15 characters plus two CRLF pairs), so
        // the comparison starts at the data heading.
        EXPECT_EQ(text.substr(data + 19), c.data + footer);
    }
}

TEST_F(ExportCli, TxtUsesTabs) {
    const QString target = dir_.filePath(QStringLiteral("cold.txt"));
    const std::string text = exported({QStringLiteral("--txt"), target}, target);
    // Each fragment starts and ends with CRLF, so a match covers whole lines. Note that "Freezer,
    // left" stays unquoted here, since tabs separate the fields.
    for (const char* line :
         {"\r\nProject / Operator: \tCold store\tOp\r\n",
          "\r\nReadings start: \t22:14, 14 Nov 2023\r\n",
          "\r\nChan\tDescription\t\tMax\t\t\tMin\t\t\tAverage\t\r\n",
          "\r\n  1\tFreezer, left\t\t  7.5\t22:16, 14 Nov\t  2.0\t22:14, 14 Nov\t  4.8\t\r\n",
          "\r\nRecord  \t\t\t  1\t\r\n1\t14 Nov 2023\t22:14\t  2.0\t\r\n",
          "\r\n2\t14 Nov 2023\t22:15\t  5.0\tdoor open\t\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// The message names the file as it was given, a UTF-8 name too.
TEST_F(ExportCli, UnwritableOutputFails) {
    for (const QString& name :
         {QStringLiteral("cold.csv"), QStringLiteral("k\u00FChl \u65E5.csv")}) {
        SCOPED_TRACE(name.toStdString());
        // The parent folder does not exist, so the file cannot be created.
        const QString target = dir_.filePath(QStringLiteral("no-such-folder/") + name);
        const Result r = run({QStringLiteral("export"), source_, QStringLiteral("--csv"), target});
        // Exit code 1 marks a failed run, unlike the 2 of the usage errors in the next test.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("message: Incorrect File Name: " + target.toUtf8() + "\n"))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(ExportCli, BadOptionsAreUsageErrors) {
    const QString csv = dir_.filePath(QStringLiteral("a.csv"));
    const QString txt = dir_.filePath(QStringLiteral("b.txt"));
    // The cases are zones out of range or not a number, options missing their values, an unknown
    // record-numbers word, two output kinds at once, and no output option at all.
    const QStringList cases[] = {
        {QStringLiteral("--csv"), csv, QStringLiteral("--zone"), QStringLiteral("11")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--zone"), QStringLiteral("-1")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--zone"), QStringLiteral("x")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--zone")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--record-numbers"), QStringLiteral("yes")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--short-date")},
        {QStringLiteral("--csv"), csv, QStringLiteral("--txt"), txt},
        {QStringLiteral("--zone"), QStringLiteral("1")},
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(QLatin1Char(' ')).toStdString());
        const Result r = run(QStringList{QStringLiteral("export"), source_} + options);
        // Usage errors exit with 2, and each must say something on standard error.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.isEmpty());
    }
    // No case may leave even a partial output file behind.
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.csv"), QStringLiteral("*.txt")}),
              QStringList{});
}

// The output line names the file written, and says when it is not quite the one
// given; an output that names a folder is an error for every command; "--" lets a
// file whose name starts with "-" be given.
TEST_F(ExportCli, OutputsAreWhatWasAskedForOrSaySo) {
    // A folder named backup, which every command must refuse as an output.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("backup")));
    // A source whose name starts with "-", which can only be given after "--".
    ASSERT_TRUE(QFile::copy(source_, dir_.filePath(QStringLiteral("-cold.vtd"))));
    // An existing target, so writing to it is reported as replaced.
    ASSERT_TRUE(QFile::copy(source_, dir_.filePath(QStringLiteral("there.vtd"))));
    // The args use bare names, and the checks look for written files in dir_, where those names
    // must resolve.
    const struct {
        QStringList args;
        int exitCode;
        const char* out;
        const char* written;  // a file that must be there afterwards; nullptr: none
    } cases[] = {
        {{"export", "cold.vtd", "--vtd", "backup"}, 1, "", nullptr},
        {{"export", "cold.vtd", "--csv", "backup"}, 1, "", nullptr},
        {{"average", "cold.vtd", "--period", "120", "--out", "backup"}, 1, "", nullptr},
        {{"export", "cold.vtd", "--vtd", "out.txt"}, 0, "out.vtd (asked for out.txt)\n", "out.vtd"},
        {{"export", "cold.vtd", "--vtd", "there.vtd"}, 0, "there.vtd (replaced)\n", "there.vtd"},
        {{"export", "cold.vtd", "--vtd", "there.csv"},
         0,
         "there.vtd (replaced, asked for there.csv)\n",
         "there.vtd"},
        {{"export", "--vtd", "dash.vtd", "--", "-cold.vtd"}, 0, "dash.vtd\n", "dash.vtd"},
        {{"average", "--period", "120", "--out", "-avg.vtd", "--", "-cold.vtd"},
         0,
         "-avg.vtd\n",
         "-avg.vtd"},
        {{"info", "--json", "--", "-cold.vtd"}, 0, nullptr, nullptr},
        {{"merge", "--out", "backup", "cold.vtd"}, 1, "", nullptr},
        {{"merge", "--out", "there.vtd", "cold.vtd"}, 0, "there.vtd (replaced)\n", "there.vtd"},
        {{"merge", "--out", "merged", "--", "-cold.vtd"},
         0,
         "merged.vtd (asked for merged)\n",
         "merged.vtd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // nullptr skips the output check, as for info, whose JSON is not compared.
        if (c.out != nullptr) {
            EXPECT_EQ(r.out.toStdString(), c.out);
        }
        if (c.exitCode != 0) {
            // Every failing case here names the backup folder.
            EXPECT_TRUE(r.err.contains("Incorrect File Name: backup")) << r.err.toStdString();
        }
        if (c.written != nullptr) {
            EXPECT_TRUE(QFile::exists(dir_.filePath(c.written)));
        }
    }
    // No command may have written backup with an extension added, nor put anything into the
    // folder.
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("backup.*")}), QStringList{});
    EXPECT_TRUE(QDir(dir_.filePath(QStringLiteral("backup"))).isEmpty());
}

}  // namespace
}  // namespace vantor
