/*
 * Runs vantor-cli archive against files in a temporary folder, which copies or moves them into a
 * target folder. The tests check the printed lines, the files left in both folders and the last
 * archive date that the settings command prints. When the target already holds a file of the same
 * name, it is replaced silently only by a newer state of the same recording. Anything else is
 * asked about on stderr, and only --yes answers Yes. Failures go through Retry/Cancel questions
 * and end with exit code 1, and usage mistakes with 2. Recording bytes come from a Logdata saved
 * with saveDocumentFile.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "cli/CliHarness.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

// A recording of collection unit `unit`, `records` records of 60 s from `start`.
struct Shape {
    // Defaults that each case overrides one field at a time with designated initialisers.
    int unit = 1234;
    Time start = 1'700'000'000;
    int records = 3;
};

class ArchiveCli : public test::CliTest<> {
protected:
    // The target folder name holds a blank, so paths with blanks reach the command intact.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("archive dir")));
        target_ = dir_.filePath(QStringLiteral("archive dir"));
    }

    // The files to archive stand in a folder of their own.
    QString write(const QString& name, const QByteArray& bytes) {
        // Sources go under data/, so the target folder is never the source folder unless a case
        // asks for it.
        return CliTest::write(QStringLiteral("data/") + name, bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        // A file that cannot be read gives "<missing>", which never equals the contents a test
        // expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString archived(const QString& name) const { return target_ + QLatin1Char('/') + name; }

    // The stored last archive date as the settings command prints it.
    QByteArray archiveDate() {
        // The "Archive " lines are joined with blanks into one line so they can be compared with
        // dateLine.
        const Result r = run({QStringLiteral("settings")});
        EXPECT_EQ(r.exitCode, 0);
        QByteArray date;
        for (const QByteArray& line : r.out.split('\n')) {
            if (line.startsWith("Archive ")) date += line + ' ';
        }
        return date.trimmed();
    }
    static QByteArray dateLine(QDate d) {
        return QStringLiteral("Archive Date=%1 Archive Month=%2 Archive Year=%3")
            .arg(d.day())
            .arg(d.month())
            .arg(d.year())
            .toUtf8();
    }

    // The bytes of a recording file of that shape.
    QByteArray recording(const Shape& shape) {
        // A fixed clock makes the saved bytes depend only on the shape. The records are 60 s apart
        // from shape.start, with reading codes 1000, 1001 and so on.
        const FixedClock clock(shape.start);
        RecordingUser user;
        Logdata doc(clock, user);
        doc.unit.unitType = UnitType::CollectionUnit;
        doc.unit.serialNumber = shape.unit;
        test::AddChannels(doc.unit, {1});
        std::vector<test::Record> records;
        for (int r = 0; r < shape.records; ++r)
            records.push_back({static_cast<ReadingCode>(1000 + r)});
        test::FillRecords(doc, records, shape.start, 60);
        // Saved to a scratch file, read back and deleted, so that only the bytes remain and data/
        // is not changed.
        const QString path = dir_.filePath(QStringLiteral("shape.vtd"));
        EXPECT_TRUE(saveDocumentFile(doc, path.toStdString()));
        const QByteArray bytes = read(path);
        QFile::remove(path);
        return bytes;
    }

    QString target_;
};

TEST_F(ArchiveCli, CopiesAndMovesTwoFilesLastFirst) {
    // Each pass starts with an empty target, so the file count below checks only this pass.
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        ASSERT_TRUE(QDir(target_).removeRecursively() && QDir().mkpath(target_));
        const QString first = write(QStringLiteral("first one.vtd"), "first");
        // A name starting with "-" and holding quotes and $ is given after "--", so it is taken as
        // a file and not as an option.
        const QString second = write(QStringLiteral("-it's \"2\" $x.vtd"), "second");
        QStringList args = {QStringLiteral("archive"), QStringLiteral("--to"), target_};
        if (move) args << QStringLiteral("--move");
        args << QStringLiteral("--") << first << second;

        // The dates before and after the run bracket it, so a run across midnight still matches
        // one of them.
        const QDate before = QDate::currentDate();
        const Result r = run(args);
        const QDate after = QDate::currentDate();
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString verb = move ? QStringLiteral("moved ") : QStringLiteral("copied ");
        // The second file is reported first, because the files are handled last to first.
        const QString expected = verb + second + " -> " +
                                 archived(QStringLiteral("-it's \"2\" $x.vtd")) + "\n" + verb +
                                 first + " -> " + archived(QStringLiteral("first one.vtd")) + "\n";
        EXPECT_EQ(QString::fromUtf8(r.out), expected);
        EXPECT_EQ(read(archived(QStringLiteral("first one.vtd"))), "first");
        EXPECT_EQ(read(archived(QStringLiteral("-it's \"2\" $x.vtd"))), "second");
        EXPECT_EQ(QFile::exists(first), !move);
        EXPECT_EQ(QFile::exists(second), !move);
        // Hidden files count too, so nothing else may be left in the target.
        EXPECT_EQ(QDir(target_).entryList(QDir::Files | QDir::Hidden).size(), 2);

        const QByteArray stored = archiveDate();
        EXPECT_TRUE(stored == dateLine(before) || stored == dateLine(after))
            << stored.toStdString();
    }
}

// Two folders hold a recording of one name, archived one after the other. The second
// replaces the first without a question only when the first is an earlier state of
// it; anything else is replaced only with --yes, and without it the second stays.
TEST_F(ArchiveCli, AnotherRecordingOfTheSameNameIsReplacedOnlyWhenTheUserSaysYes) {
    // The recording that comes second has 5 records. An earlier state has the same unit and start
    // and fewer records (3). Having 6 records, another unit or another start is not an earlier
    // state, so the user is asked.
    const Shape now{.records = 5};
    struct Case {
        const char* name;
        QByteArray archived;  // in the archive from the first run
        bool yes;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"an earlier state", recording({.records = 3}), false, false},
        {"the same state", recording(now), false, false},
        {"another unit", recording({.unit = 4321, .records = 3}), false, true},
        {"another start", recording({.start = now.start + 3600, .records = 3}), false, true},
        {"more records", recording({.records = 6}), false, true},
        {"not a recording", "not a recording", false, true},
        {"another unit, --yes", recording({.unit = 4321, .records = 3}), true, true},
    };
    const QByteArray second = recording(now);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(target_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(target_));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data/a")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data/b")));
        // Separate subfolders let both files be called store.vtd.
        const QString a = write(QStringLiteral("a/store.vtd"), c.archived);
        const QString b = write(QStringLiteral("b/store.vtd"), second);
        // The first run moves a into the target, so the target then holds c.archived.
        ASSERT_EQ(run({QStringLiteral("archive"), QStringLiteral("--to"), target_,
                       QStringLiteral("--move"), a})
                      .exitCode,
                  0);

        QStringList args = {QStringLiteral("archive"), QStringLiteral("--to"), target_,
                            QStringLiteral("--move"), b};
        if (c.yes) args << QStringLiteral("--yes");
        const Result r = run(args);

        // Replaced when there is no question, or when --yes answers it; otherwise the answer is
        // No.
        const bool replaced = !c.asked || c.yes;
        const QString dest = archived(QStringLiteral("store.vtd"));
        const QByteArray question =
            ("question: The archive already holds " + dest + ", which is not an earlier state of " +
             b + ". Replace it? -> " + (c.yes ? "Yes" : "No"))
                .toUtf8();
        EXPECT_EQ(r.err.contains(question), c.asked) << r.err.toStdString();
        // A file that is kept makes the run fail with 1.
        EXPECT_EQ(r.exitCode, replaced ? 0 : 1) << r.err.toStdString();
        EXPECT_TRUE(read(dest) == (replaced ? second : c.archived))
            << (replaced ? "not replaced" : "replaced");
        EXPECT_EQ(QFile::exists(b), !replaced);
        // Nothing is printed on stdout unless a file was archived.
        EXPECT_EQ(r.out.isEmpty(), !replaced) << r.out.toStdString();
        if (!replaced) {
            EXPECT_TRUE(r.err.contains((b + ": not archived").toUtf8())) << r.err.toStdString();
        }
    }
}

// Each case must fail with 1, print nothing on stdout, keep good.vtd, leave the target empty and
// not create the missing folder. The archive date stays at its first value.
TEST_F(ArchiveCli, FailuresStopTheRunAndKeepTheFiles) {
    const QString good = write(QStringLiteral("good.vtd"), "good");
    const QString missing = dir_.filePath(QStringLiteral("data/missing.vtd"));
    const QString noDisk = dir_.filePath(QStringLiteral("no disk"));
    const QString data = dir_.filePath(QStringLiteral("data"));
    // missing is last on the command line and so is handled first; cancelling it stops the run
    // before good is touched.
    const QByteArray missingQuestion =
        ("question: Cannot copy to " + archived(QStringLiteral("missing.vtd")) +
         ": the file to copy is not there -> ")
            .toUtf8();
    const QByteArray noDiskQuestion =
        ("question: Cannot copy to " + noDisk + "/good.vtd: the folder does not exist -> ")
            .toUtf8();
    const QByteArray sameFolderQuestion =
        ("question: Cannot copy to " + good +
         ": that is the file itself (the archive folder is its own folder) -> ")
            .toUtf8();
    struct Case {
        const char* name;
        QStringList args;
        QByteArrayList questions;
    };
    const std::vector<Case> cases = {
        {"a missing source is cancelled",
         {QStringLiteral("archive"), QStringLiteral("--move"), QStringLiteral("--to"), target_,
          good, missing},
         {missingQuestion + "Cancel"}},
        {"--yes retries a missing folder three times, then cancels",
         {QStringLiteral("archive"), QStringLiteral("--yes"), QStringLiteral("--move"),
          QStringLiteral("--to"), noDisk, good},
         {noDiskQuestion + "Retry", noDiskQuestion + "Retry", noDiskQuestion + "Retry",
          noDiskQuestion + "Cancel"}},
        {"the folder of the file itself",
         {QStringLiteral("archive"), QStringLiteral("--move"), QStringLiteral("--to"), data, good},
         {sameFolderQuestion + "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        QByteArrayList questions;
        for (const QByteArray& line : r.err.split('\n')) {
            if (line.startsWith("question: ")) questions << line;
        }
        EXPECT_EQ(questions, c.questions) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains((good + ": not archived").toUtf8())) << r.err.toStdString();
        EXPECT_EQ(read(good), "good");
        EXPECT_TRUE(QDir(target_).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_FALSE(QFile::exists(noDisk));
    }
    // After runs that archived nothing, the settings still hold the date a fresh user starts with.
    EXPECT_EQ(archiveDate(), dateLine(QDate(2000, 1, 1)));
}

// Each mistake must stop the run with exit code 2 before any file is touched.
TEST_F(ArchiveCli, UsageMistakes) {
    const QString a = write(QStringLiteral("a.vtd"), "a");
    const QString sameName = dir_.filePath(QStringLiteral("a.vtd"));
    struct Case {
        QStringList args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("archive"), a}, "needs --to FOLDER"},
        {{QStringLiteral("archive"), QStringLiteral("--to")}, "--to needs a folder"},
        {{QStringLiteral("archive"), QStringLiteral("--to"), target_}, "needs a file"},
        {{QStringLiteral("archive"), QStringLiteral("--to"), target_, QStringLiteral("--copy"), a},
         "unknown option"},
        {{QStringLiteral("archive"), QStringLiteral("--to"), target_, QStringLiteral("--move"), a,
          sameName},
         "have the same name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
    // None of the mistakes moved or copied a.
    EXPECT_EQ(read(a), "a");
    EXPECT_TRUE(QDir(target_).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace vantor
