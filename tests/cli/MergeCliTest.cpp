/*
 * Runs the merge and average commands on recordings saved through the document model, then loads
 * what they write. The fixture's write() builds a recording with one channel per code on a fixed
 * clock, run() passes std::string arguments on to the harness, and load() reads an output back
 * into rows through recordsOf. The tests check several rules. Merging in a shorter-interval file
 * asks a question and follows the answer. Each left-out file fails the run while the rest is still
 * written. Averaging folds records into whole periods. Certain arguments are usage errors.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/User.h"
#include "cli/CliHarness.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"

namespace vantor {
namespace {

using test::Record;

constexpr Time kT0 = 1'699'999'800;  // a whole multiple of 300 s

// Splits the flat code list row by row: with two channels, record r spans codes 2r and 2r + 1.
std::vector<Record> recordsOf(const Logdata& doc) {
    std::vector<Record> records;
    const auto codes = doc.storedCodes();
    const auto width = static_cast<std::size_t>(doc.channelCount());
    for (int r = 0; r < doc.recordCount; ++r) {
        const auto first = codes.begin() + static_cast<std::ptrdiff_t>(r * width);
        records.emplace_back(first, first + static_cast<std::ptrdiff_t>(width));
    }
    return records;
}

class MergeCli : public test::CliTest<std::string> {
protected:
    std::string path(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }

    // Writes a recording of one channel per record code, `interval` s apart from `start`.
    std::string write(const char* name, const std::vector<Record>& records, Time start,
                      int interval) {
        Logdata doc(clock_, user_);
        // The channel count comes from the first record, so records must not be empty and every
        // record should have that width.
        test::AddChannels(doc.unit, std::vector<int>(records.front().size(), 1));
        test::FillRecords(doc, records, start, interval);
        const std::string file = path(name);
        // A failed save is reported, but the path is still returned.
        EXPECT_TRUE(saveDocumentFile(doc, file));
        return file;
    }

    Result run(const std::vector<std::string>& args) {
        QStringList list;
        for (const std::string& a : args) list << QString::fromStdString(a);
        return CliTest::run(list);
    }

    // Loads a file the command wrote; the test fails when it cannot.
    std::vector<Record> load(const std::string& file, Logdata& doc) {
        std::string error;
        EXPECT_TRUE(loadDocumentFile(doc, file, error)) << error;
        return recordsOf(doc);
    }

    // Fixed at kT0, so documents made here do not depend on the real time.
    FixedClock clock_{kT0};
    RecordingUser user_;
};

TEST_F(MergeCli, MergesTheFilesInOrderAndAnswersTheQuestionsAsTold) {
    const std::string a = write("a.vtd", {{1000}, {1010}, {1020}, {1030}}, kT0, 300);
    // 60 s records from one minute past the grid: periods ending at +300, +600, +900.
    std::vector<Record> fast;
    for (int k = 0; k < 15; ++k) fast.push_back({static_cast<ReadingCode>(2000 + 10 * k)});
    const std::string b = write("b.vtd", fast, kT0 + 60, 60);
    // The question names b, whose 60 s interval is shorter than a's 300 s.
    const std::string question = formatString(str::MergeIntervalShorter, {b});

    // With Yes, b's codes are averaged over each 300 s period of a. Codes 2000 to 2040 give 2020
    // for the period ending at +300, 2050 to 2090 give 2070, and 2100 to 2140 give 2120. a's first
    // record, at kT0, gets 0 in b's column.
    const struct {
        const char* name;
        bool yes;
        std::vector<Record> expected;
        int exitCode;  // b.vtd left out when the answer is No
    } cases[] = {
        {"Yes", true, {{1000, 0}, {1010, 2020}, {1020, 2070}, {1030, 2120}}, 0},
        {"No", false, {{1000}, {1010}, {1020}, {1030}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path(c.yes ? "yes.vtd" : "no.vtd");
        std::vector<std::string> args = {"merge", "--out", out, a, b};
        if (c.yes) args.push_back("--yes");

        const Result r = run(args);

        ASSERT_EQ(r.exitCode, c.exitCode) << r.err;
        // The output path is printed even when b is left out and the exit code is 1.
        EXPECT_EQ(r.out, out + "\n");
        const std::string answered = question + (c.yes ? " -> Yes" : " -> No");
        EXPECT_NE(r.err.find("question: " + answered + "\n"), std::string::npos) << r.err;
        // The left-out line must appear for No and be absent for Yes.
        EXPECT_EQ(r.err.find(b + " left out: " + answered + "\n") != std::string::npos, !c.yes)
            << r.err;
        Logdata merged(clock_, user_);
        EXPECT_EQ(load(out, merged), c.expected);
        EXPECT_EQ(merged.startTime, kT0);
        EXPECT_EQ(merged.unit.interval, 300);
    }
}

// Each file left out is named with its reason and fails the run; the others are
// still merged and written.
TEST_F(MergeCli, AnyFileLeftOutFailsTheRunAndIsNamedWithItsReason) {
    const std::string s = write("s.vtd", {{1000}, {1010}, {1020}}, kT0, 300);
    const std::string damaged = path("damaged.vtd");
    {
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a recording");
    }
    // Two channels a day later: neither overlapping nor the same unit's records.
    const std::string apart = write("apart.vtd", {{2000, 2001}, {2010, 2011}}, kT0 + 86400, 300);
    const struct {
        const char* name;
        std::string input;
        std::string reason;  // the start of it
    } cases[] = {
        {"missing", path("missing.vtd"), path("missing.vtd") + ": Cannot open this file"},
        {"damaged", damaged, damaged + ": "},
        {"the same file twice", s, formatString(str::FileAlreadyMerged, {s})},
        {"periods apart", apart, formatString(str::MergePeriodsDoNotCoincide, {apart})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = path("m.vtd");
        // Each case starts without m.vtd, so the load below sees only this run's output.
        QFile::remove(QString::fromStdString(out));

        const Result r = run({"merge", "--out", out, s, c.input});

        EXPECT_EQ(r.exitCode, 1) << r.err;
        // The output is still written despite the failure, and holds s's records alone.
        EXPECT_EQ(r.out, out + "\n");
        EXPECT_NE(r.err.find("message: " + c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("vantor-cli: merge: " + c.input + " left out: " + c.reason),
                  std::string::npos)
            << r.err;
        Logdata merged(clock_, user_);
        EXPECT_EQ(load(out, merged), (std::vector<Record>{{1000}, {1010}, {1020}}));
    }
}

TEST_F(MergeCli, FailsWhenNoFileCouldBeMerged) {
    const Result r = run({"merge", "--out", path("out.vtd"), path("none.vtd")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("out.vtd"))));
}

TEST_F(MergeCli, AveragesARecordingToThePeriod) {
    // Two channels, 60 s apart from one minute past kT0. A 300 s period takes all five records
    // into the period ending at kT0 + 300.
    const std::string in = write(
        "in.vtd", {{1000, 1}, {1010, 2}, {1020, 1500}, {1030, 1600}, {1040, 65000}}, kT0 + 60, 60);
    const std::string out = path("avg.vtd");

    const Result r = run({"average", in, "--period", "300", "--out", out});

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out + "\n");
    Logdata averaged(clock_, user_);
    // Channel 0 gives (1000 + 1010 + 1020 + 1030 + 1040) / 5 = 1020. Channel 1's 1550 is the mean
    // of 1500 and 1600 alone, so the expected result counts neither 1, 2 nor 65000.
    EXPECT_EQ(load(out, averaged), (std::vector<Record>{{1020, 1550}}));
    EXPECT_EQ(averaged.unit.interval, 300);
    EXPECT_EQ(averaged.startTime, kT0 + 300);
}

TEST_F(MergeCli, UsageErrors) {
    const std::string in = write("in.vtd", {{1000}, {1010}}, kT0, 300);
    const std::string out = path("out.vtd");
    // The cases are a period of zero, a negative period, one with a unit, 70000, a missing
    // --period, a missing --out, a merge without --out and a merge without inputs.
    const std::vector<std::vector<std::string>> cases = {
        {"average", in, "--period", "0", "--out", out},
        {"average", in, "--period", "-300", "--out", out},
        {"average", in, "--period", "5min", "--out", out},
        {"average", in, "--period", "70000", "--out", out},
        {"average", in, "--out", out},
        {"average", in, "--period", "300"},
        {"merge", in},
        {"merge", "--out", out},
    };
    for (const auto& args : cases) {
        // The trace shows the second argument and the last, which is enough to tell the cases
        // apart.
        SCOPED_TRACE(args[1] + " " + args.back());
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }

    // A period shorter than in.vtd's 300 s interval passes parsing, but fails the run with exit 1
    // rather than 2.
    const Result shorter = run({"average", in, "--period", "60", "--out", out});
    EXPECT_EQ(shorter.exitCode, 1) << "a period shorter than the interval is refused";
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

}  // namespace
}  // namespace vantor
