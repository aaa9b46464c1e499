/*
 * Builds a recording file byte by byte and runs the program's info and export commands on it. The
 * tests check the JSON and the text summaries, that the code listing holds complete records only,
 * and that a file cut inside its code area still opens, with a message. They also check that an
 * exported copy reads back the same apart from its kind and alarms. Failures exit with code 1 and
 * usage mistakes with code 2; in both cases an error goes to standard error and nothing to
 * standard output.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/CliHarness.h"

namespace vantor {
namespace {

using test::ByteImage;
using test::coldStoreUnitRecord;
using test::sensorRecord;

constexpr std::uint32_t kStart = 1'700'000'040;  // on a whole minute

void noteRecord(ByteImage& f, std::uint32_t record, const QByteArray& text) {
    // Writes a note record: the record number, then the text, then 0xFFFF.
    f.u32(record).str(text).u32(0xFFFF);
}

void alarmRecord(ByteImage& f, int kind, const QByteArray& project, std::uint32_t raised) {
    // A kind of 0 switches the second, fourth and seventh fields to other values.
    // InfoDescribesTheRecordingAsJson expects only the nonzero-kind alarm to be listed.
    f.u32(1234)
        .u32(kind != 0 ? 1 : 0xFFFFFFFF)
        .u32(static_cast<std::uint32_t>(kind))
        .u32(kind != 0 ? 150 : static_cast<std::uint32_t>(-100000))
        .u32(0)
        .str(project)
        .str(kind != 0 ? "cold.vtd" : "")
        .u32(raised)
        .u32(0)
        .u32(0)
        .u32(0);
}

// A collection unit 12-34 with two channels, three records and one code of a fourth,
// a note and an alarm; its file kind is "txt".
QByteArray recordingFile() {
    ByteImage f;
    coldStoreUnitRecord(f);
    // The name's single byte 0xBA is expected back from info as the UTF-8 pair 0xC2 0xBA.
    sensorRecord(f, 0x01140101, 1, 0,
                 "Freezer \xBA"
                 "1");
    sensorRecord(f, 0x01140102, 3, 1, "Chiller");
    sensorRecord(f, 0, 0, 0xFFFF, "N");

    f.u16(3)
        .str(" Stt")
        .u32(kStart)
        .str(" End")
        .u32(kStart + 120)
        .str(" Ini")
        .u32(kStart - 60)
        .str(" Rec")
        .u16(3);
    // Seven codes at two per record give three complete records, listed in pairs by
    // CodesListOnlyCompleteRecords, plus one code of a fourth record.
    for (unsigned c : {1100u, 1200u, 1150u, 1250u, 990u, 1300u, 1111u}) f.code(c);
    f.code(0xFFFF);
    f.u16(1).u16(0).u16(1).u16(2).u16(0).u16(0).u16(0).u16(0);

    f.u16(1).u16(0xFFFF).u16(1).u16(5);
    // The text "CNote" is what FailuresAndMistakes changes to "CNota" to make a file of unexpected
    // format.
    f.u8('C').u8('N').u8('o').u8('t').u8('e');
    // Two identical notes on record 2 and an empty one on record 0 are written, but info is
    // expected to list a single note.
    noteRecord(f, 2, "door \xBA");
    noteRecord(f, 2, "door \xBA");
    noteRecord(f, 0, "");
    alarmRecord(f, 20167, "Cold store", kStart + 60);
    alarmRecord(f, 0, "", kStart + 500);
    return f.bytes();
}

class DocumentCli : public test::CliTest<> {};

TEST_F(DocumentCli, InfoDescribesTheRecordingAsJson) {
    const QJsonObject j = info(write(QStringLiteral("cold.vtd"), recordingFile()));
    EXPECT_EQ(j[QStringLiteral("fileVersion")].toInt(), 3);
    EXPECT_EQ(j[QStringLiteral("recordCount")].toInt(), 3);
    EXPECT_EQ(j[QStringLiteral("startTime")].toInteger(), kStart);
    EXPECT_EQ(j[QStringLiteral("endTime")].toInteger(), kStart + 120);
    EXPECT_EQ(j[QStringLiteral("fileKind")].toString(), QStringLiteral("txt"));
    const QJsonObject unit = j[QStringLiteral("unit")].toObject();
    EXPECT_EQ(unit[QStringLiteral("serialText")].toString(), QStringLiteral("12-34"));
    EXPECT_EQ(unit[QStringLiteral("projectName")].toString(), QStringLiteral("Cold store"));
    EXPECT_EQ(unit[QStringLiteral("setupTime")].toInteger(), kStart - 60);
    const QJsonArray channels = j[QStringLiteral("channels")].toArray();
    ASSERT_EQ(channels.size(), 2);
    const QJsonObject freezer = channels[0].toObject();
    EXPECT_EQ(freezer[QStringLiteral("name")].toString(), QString::fromUtf8("Freezer \xC2\xBA"
                                                                            "1"));
    EXPECT_EQ(freezer[QStringLiteral("fileMax")].toInt(), 150);
    EXPECT_EQ(freezer[QStringLiteral("fileMin")].toInt(), -10);
    EXPECT_EQ(freezer[QStringLiteral("fileMaxTime")].toInteger(), kStart + 60);
    EXPECT_EQ(channels[1].toObject()[QStringLiteral("recordColumn")].toInt(), 1);
    const QJsonArray notes = j[QStringLiteral("notes")].toArray();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].toObject()[QStringLiteral("text")].toString(),
              QString::fromUtf8("door \xC2\xBA"));
    const QJsonArray alarms = j[QStringLiteral("alarms")].toArray();
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms[0].toObject()[QStringLiteral("kind")].toInt(), 20167);
    EXPECT_EQ(alarms[0].toObject()[QStringLiteral("fileName")].toString(),
              QStringLiteral("cold.vtd"));
    // A file read without trouble has an empty messages list, and the codes appear only when
    // --codes is asked for.
    EXPECT_TRUE(j[QStringLiteral("messages")].toArray().isEmpty());
    EXPECT_FALSE(j.contains(QStringLiteral("codes")));
}

TEST_F(DocumentCli, CodesListOnlyCompleteRecords) {
    const QJsonObject j =
        info(write(QStringLiteral("cold.vtd"), recordingFile()), {QStringLiteral("--codes")});
    const QJsonArray expected = {QJsonArray{1100, 1200}, QJsonArray{1150, 1250},
                                 QJsonArray{990, 1300}};
    EXPECT_EQ(j[QStringLiteral("codes")].toArray(), expected);
}

TEST_F(DocumentCli, TruncatedCodeAreaOpensWithTheMessage) {
    const QByteArray whole = recordingFile();
    // The cut keeps the bytes searched for and one more, so the code area ends part-way through.
    // Only the first record's pair survives, and no notes or alarms are read.
    const qsizetype codes = whole.indexOf(QByteArray("\x04\x4C\x04\xB0", 4));
    ASSERT_GT(codes, 0);
    const QString path = write(QStringLiteral("cut.vtd"), whole.left(codes + 5));

    const Result r =
        run({QStringLiteral("info"), path, QStringLiteral("--json"), QStringLiteral("--codes")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The message names the file and why it is damaged.
    const QString told = QStringLiteral("corrupted data\nFile: ") + path +
                         QStringLiteral("\nReason: the file ends early");
    // The damage message is printed on standard error prefixed with "message: ". The same text is
    // also put in the JSON messages list, and the command still exits 0.
    EXPECT_EQ(r.err, QByteArray("message: ") + told.toUtf8() + "\n");
    const QJsonObject j = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(j[QStringLiteral("messages")].toArray(), QJsonArray{told});
    const QJsonArray firstRecordOnly = {QJsonArray{1100, 1200}};
    EXPECT_EQ(j[QStringLiteral("codes")].toArray(), firstRecordOnly);
    EXPECT_TRUE(j[QStringLiteral("notes")].toArray().isEmpty());
    EXPECT_TRUE(j[QStringLiteral("alarms")].toArray().isEmpty());
}

TEST_F(DocumentCli, ExportWritesADocumentThatReadsBack) {
    const QString source = write(QStringLiteral("cold.vtd"), recordingFile());
    const QString target = dir_.filePath(QStringLiteral("copy.vtd"));
    const Result r = run({QStringLiteral("export"), source, QStringLiteral("--vtd"), target});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().toStdString(), target.toStdString());

    const QJsonObject before = info(source, {QStringLiteral("--codes")});
    QJsonObject after = info(target, {QStringLiteral("--codes")});
    EXPECT_EQ(after[QStringLiteral("fileKind")].toString(), QStringLiteral("vtd"));
    // The file kind differs by design ("vtd" against "txt"), so it is copied over from the source
    // before the objects are compared.
    after[QStringLiteral("fileKind")] = before[QStringLiteral("fileKind")];
    // Save as / Export rebuilds the alarm list from the readings (the model tests
    // check the rebuilt list); everything else reads back as it was.
    EXPECT_TRUE(after[QStringLiteral("alarms")].isArray());
    // The alarm list is removed from both objects after checking that the copy has one, so the
    // comparison covers everything else.
    after.remove(QStringLiteral("alarms"));
    QJsonObject expected = before;
    expected.remove(QStringLiteral("alarms"));
    EXPECT_EQ(after, expected);
}

TEST_F(DocumentCli, HumanSummaryNamesTheChannels) {
    const Result r =
        run({QStringLiteral("info"), write(QStringLiteral("cold.vtd"), recordingFile())});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The text summary shows the name with its byte converted to UTF-8, as the JSON does.
    for (const char* text : {"Version:   3", "Records:   3 of 2 channels, every 60 s", "12-34",
                             "Freezer \xC2\xBA"
                             "1",
                             "Chiller"}) {
        EXPECT_TRUE(r.out.contains(text)) << text << "\n" << r.out.toStdString();
    }
}

TEST_F(DocumentCli, FailuresAndMistakes) {
    const QString missing = dir_.filePath(QStringLiteral("none.vtd"));
    const QString source = write(QStringLiteral("cold.vtd"), recordingFile());
    const QString badClass =
        write(QStringLiteral("bad.vtd"), recordingFile().replace("CNote", "CNota"));
    struct Case {
        QStringList args;
        int exitCode;
        const char* error;
    };
    // Missing or unreadable files and an export into a folder that does not exist exit 1. Missing
    // arguments, an unknown option and a --vtd without a file exit 2.
    const std::vector<Case> cases = {
        {{QStringLiteral("info"), missing}, 1, "No such file or directory"},
        {{QStringLiteral("info"), badClass}, 1, "Unexpected file format."},
        {{QStringLiteral("export"), missing, QStringLiteral("--vtd"),
          dir_.filePath(QStringLiteral("x.vtd"))},
         1,
         "No such file"},
        {{QStringLiteral("export"), source, QStringLiteral("--vtd"),
          dir_.filePath(QStringLiteral("no/x.vtd"))},
         1,
         "message: Incorrect File Name:"},
        {{QStringLiteral("info")}, 2, "info needs a file"},
        {{QStringLiteral("info"), source, QStringLiteral("--csv")}, 2, "unknown option"},
        {{QStringLiteral("export"), source}, 2, "--vtd OUT"},
        {{QStringLiteral("export"), source, QStringLiteral("--vtd")}, 2, "--vtd needs a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
        // No case prints anything on standard output, including those that fail after reading
        // their arguments.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The failed export from a missing source leaves no x.vtd behind.
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("x.vtd"))));
}

}  // namespace
}  // namespace vantor
