/*
 * Runs the import command on recorder files built byte by byte, then reads back what it saved
 * through the info command. dataHeader and dataFooter wrap the tagged times, record count and
 * closing words around the readings, while xcFile and xaFile build the two file kinds. One test
 * imports each kind and checks the unit, channels and codes in the JSON that info gives. The other
 * checks that a wrong extension, a missing argument, a missing file and a file cut short each fail
 * and leave no output file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <vector>

#include "cli/CliHarness.h"

namespace vantor {
namespace {

using test::ByteImage;

constexpr std::uint32_t kStart = 1'700'000'040;  // on a whole minute

// The tagged times and count that start a data part of a recorder file.
ByteImage& dataHeader(ByteImage& f) {
    // All three tags carry kStart and the count is 2, matching the two records of each file. info
    // later reports kStart as startTime.
    return f.str(" Stt").u32(kStart).str(" End").u32(kStart).str(" Ini").u32(kStart).str(" Rec").u16(2);
}

// Listing layout, grid, the time marker of times stored as they are, reserved words.
ByteImage& dataFooter(ByteImage& f) {
    f.u16(0).u16(0).u16(32);
    for (int i = 0; i < 5; ++i) f.u16(0);
    return f;
}

// XC 00-29-05 whose model word (22) no XC has, one channel (status 1: type 8) and two
// readings, 10 and 16 of thermistor table A.
QByteArray xcFile() {
    ByteImage f;
    f.str("VT1").u16(22).u16(0x1D05).u16(60).u16(0).u16(1).u16(1);
    f.u8(0).u8(1).u16(0x50).u16(0);
    f.str("Cold store").str("Probe").str("Ann");
    // Readings take one byte each and 0xFF ends them. The test expects 10 and 16 to be stored as
    // codes 1922 and 1771.
    dataHeader(f).u8(10).u8(16).u8(0xFF);
    dataFooter(f);
    return f.bytes();
}

// XA of collection unit 43-21 in the extended layout: channel 1 (type 8) and channel 0
// (type 10, named "Zero"), their serial numbers, two records.
QByteArray xaFile() {
    ByteImage f;
    // 4321 is the serial number info must report for this file.
    f.str("VT1").u16(0x2222).u16(4321).u16(60).u16(0).u16(1).u16(2);
    f.u8(1).u8(1).u16(0x50).u16(0).u8(0).u8(4).u16(0x50).u16(0);
    f.str("Bakery").str("Zero").str("Bob");
    // Two serial numbers, each followed by a 16-bit word. The test reads 0x01140100 back with
    // alarm delay 20 from the first channel that info lists.
    f.str("").u32(0x01140101).u16(15).u32(0x01140100).u16(20).u16(0);
    dataHeader(f);
    // Four codes, two per record, then 0xFFFF to end them. They are stored unchanged as {1100,
    // 1200} and {1110, 1210}.
    for (unsigned c : {1100u, 1200u, 1110u, 1210u, 0xFFFFu}) f.code(c);
    dataFooter(f);
    return f.bytes();
}

class ImportCli : public test::CliTest<> {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    Result import(const QString& file, const QString& out) {
        return run({QStringLiteral("import"), file, QStringLiteral("--out"), out});
    }
};

TEST_F(ImportCli, ImportedRecordingIsSavedAndDescribedByInfo) {
    struct Case {
        const char* file;
        QByteArray bytes;
        int unitType;
        int serialNumber;
        QStringList names;  // in list order
        std::vector<std::vector<int>> codes;
        QByteArray stderrText;
    };
    // The XC file imports with exit 0 yet prints "File error" on standard error, while the XA file
    // prints nothing. For XA, info lists channel 0 ("Zero") first, followed by a channel it names
    // "N".
    const std::vector<Case> table = {
        {"store.XC", xcFile(), 2, 0x1D05, {QStringLiteral("Probe")}, {{1922}, {1771}},
         "message: File error\n"},
        {"bakery.xa", xaFile(), 32, 4321, {QStringLiteral("Zero"), QStringLiteral("N")},
         {{1100, 1200}, {1110, 1210}}, ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.file);
        const QString out = path(QString::fromLatin1(c.file) + QStringLiteral(".vtd"));
        // The file keeps its own name, and its extension decides whether import accepts it (see
        // UnknownExtension below). The result goes to that name plus ".vtd".
        const Result imported = import(write(QString::fromLatin1(c.file), c.bytes), out);
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_EQ(imported.err, c.stderrText);

        const Result r = run({QStringLiteral("info"), out, QStringLiteral("--json"), QStringLiteral("--codes")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject j = QJsonDocument::fromJson(r.out).object();
        // toInteger keeps the whole 64-bit value for the comparison with kStart.
        EXPECT_EQ(j[QStringLiteral("startTime")].toInteger(), kStart);
        EXPECT_EQ(j[QStringLiteral("recordCount")].toInt(), 2);
        const QJsonObject unit = j[QStringLiteral("unit")].toObject();
        EXPECT_EQ(unit[QStringLiteral("unitType")].toInt(), c.unitType);
        EXPECT_EQ(unit[QStringLiteral("serialNumber")].toInt(), c.serialNumber);
        const QJsonArray channels = j[QStringLiteral("channels")].toArray();
        ASSERT_EQ(channels.size(), c.names.size());
        for (int i = 0; i < channels.size(); ++i) {
            EXPECT_EQ(channels[i].toObject()[QStringLiteral("name")].toString(), c.names[i]);
        }
        const QJsonArray codes = j[QStringLiteral("codes")].toArray();
        ASSERT_EQ(codes.size(), static_cast<int>(c.codes.size()));
        // r2 avoids shadowing r, the info result.
        for (int r2 = 0; r2 < codes.size(); ++r2) {
            const QJsonArray record = codes[r2].toArray();
            ASSERT_EQ(record.size(), static_cast<int>(c.codes[static_cast<std::size_t>(r2)].size()));
            for (int k = 0; k < record.size(); ++k) {
                EXPECT_EQ(record[k].toInt(), c.codes[static_cast<std::size_t>(r2)][static_cast<std::size_t>(k)]);
            }
        }
    }
    // The extended layout's serial numbers reached the saved channels.
    const QJsonArray channels = info(path(QStringLiteral("bakery.xa.vtd")))[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].toObject()[QStringLiteral("serialNumber")].toInteger(), 0x01140100);
    EXPECT_EQ(channels[0].toObject()[QStringLiteral("alarmDelay")].toInt(), 20);
}

TEST_F(ImportCli, WrongFilesAndArgumentsFailWithoutWritingTheOutput) {
    const QByteArray whole = xaFile();
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QByteArray stderrPart;
    };
    const QString out = path(QStringLiteral("out.vtd"));
    // UnknownExtension and NoOut are usage errors (exit 2). A missing file and one cut short are
    // run failures (exit 1).
    const std::vector<Case> table = {
        {"UnknownExtension", {QStringLiteral("import"), write(QStringLiteral("cold.vtd"), whole), QStringLiteral("--out"), out},
         2, "not a recorder file"},
        {"NoOut", {QStringLiteral("import"), write(QStringLiteral("a.xa"), whole)}, 2, "--out"},
        {"Missing", {QStringLiteral("import"), path(QStringLiteral("missing.xc")), QStringLiteral("--out"), out}, 1,
         "missing.xc"},
        {"CutInsideTheReadings",
         {QStringLiteral("import"), write(QStringLiteral("cut.xa"), whole.left(whole.size() - 19)), QStringLiteral("--out"), out},
         1, "The recorder file ends early (in its readings)."},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.stderrPart)) << r.err.toStdString();
        // out is shared by every case, so this also shows that no earlier case left it behind.
        EXPECT_FALSE(QFile::exists(out));
    }
}

}  // namespace
}  // namespace vantor
