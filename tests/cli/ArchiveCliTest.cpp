#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include <vector>

#include "cli/CliHarness.h"

namespace vantor {
namespace {

class ArchiveCli : public test::CliTest<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CliTest::SetUp());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("archive dir")));
        target_ = dir_.filePath(QStringLiteral("archive dir"));
    }

    // The files to archive stand in a folder of their own.
    QString write(const QString& name, const QByteArray& bytes) {
        return CliTest::write(QStringLiteral("data/") + name, bytes);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString archived(const QString& name) const { return target_ + QLatin1Char('/') + name; }

    // The stored last archive date as the settings command prints it.
    QByteArray archiveDate() {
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
            .arg(d.day()).arg(d.month()).arg(d.year()).toUtf8();
    }

    QString target_;
};

TEST_F(ArchiveCli, CopiesAndMovesTwoFilesLastFirst) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QString first = write(QStringLiteral("first one.vtd"), "first");
        const QString second = write(QStringLiteral("-it's \"2\" $x.vtd"), "second");
        QStringList args = {QStringLiteral("archive"), QStringLiteral("--to"), target_};
        if (move) args << QStringLiteral("--move");
        args << QStringLiteral("--") << first << second;

        const QDate before = QDate::currentDate();
        const Result r = run(args);
        const QDate after = QDate::currentDate();
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString verb = move ? QStringLiteral("moved ") : QStringLiteral("copied ");
        const QString expected = verb + second + " -> " + archived(QStringLiteral("-it's \"2\" $x.vtd")) + "\n" +
                                 verb + first + " -> " + archived(QStringLiteral("first one.vtd")) + "\n";
        EXPECT_EQ(QString::fromUtf8(r.out), expected);
        EXPECT_EQ(read(archived(QStringLiteral("first one.vtd"))), "first");
        EXPECT_EQ(read(archived(QStringLiteral("-it's \"2\" $x.vtd"))), "second");
        EXPECT_EQ(QFile::exists(first), !move);
        EXPECT_EQ(QFile::exists(second), !move);
        EXPECT_EQ(QDir(target_).entryList(QDir::Files | QDir::Hidden).size(), 2);

        const QByteArray stored = archiveDate();
        EXPECT_TRUE(stored == dateLine(before) || stored == dateLine(after)) << stored.toStdString();
    }
}

TEST_F(ArchiveCli, FailuresStopTheRunAndKeepTheFiles) {
    const QString good = write(QStringLiteral("good.vtd"), "good");
    const QString missing = dir_.filePath(QStringLiteral("data/missing.vtd"));
    const QString noDisk = dir_.filePath(QStringLiteral("no disk"));
    const QByteArray missingQuestion =
        ("question: Cannot copy to " + archived(QStringLiteral("missing.vtd")) + ":  -> ").toUtf8();
    const QByteArray noDiskQuestion = ("question: Cannot copy to " + noDisk + "/good.vtd:  -> ").toUtf8();
    struct Case {
        const char* name;
        QStringList args;
        QByteArrayList questions;
    };
    const std::vector<Case> cases = {
        {"a missing source is cancelled",
         {QStringLiteral("archive"), QStringLiteral("--move"), QStringLiteral("--to"), target_, good, missing},
         {missingQuestion + "Cancel"}},
        {"--yes retries a missing folder three times, then cancels",
         {QStringLiteral("archive"), QStringLiteral("--yes"), QStringLiteral("--move"), QStringLiteral("--to"), noDisk, good},
         {noDiskQuestion + "Retry", noDiskQuestion + "Retry", noDiskQuestion + "Retry", noDiskQuestion + "Cancel"}},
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
    EXPECT_EQ(archiveDate(), dateLine(QDate(2000, 1, 1)));
}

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
        {{QStringLiteral("archive"), QStringLiteral("--to"), target_, QStringLiteral("--copy"), a}, "unknown option"},
        {{QStringLiteral("archive"), QStringLiteral("--to"), target_, QStringLiteral("--move"), a, sameName},
         "have the same name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
    EXPECT_EQ(read(a), "a");
    EXPECT_TRUE(QDir(target_).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

}  // namespace
}  // namespace vantor
