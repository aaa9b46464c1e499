/*
 * Runs the vantor-cli report command as a child process on recordings the fixture writes, and
 * checks the PDFs it makes through text taken from their pages. SetUp saves both recordings
 * through write, which fills a Logdata with numbered records one minute apart from kT0; run puts
 * "report" in front of every argument list. The listing test gathers the record numbers printed on
 * every page and compares them with the window asked for. The failure test checks exit code and
 * stderr, and that out.pdf keeps its "old" bytes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "cli/CliHarness.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "support/PdfText.h"

namespace vantor {
namespace {

constexpr Time kT0 = 1'699'999'800;  // 14 Nov 2023 22:10:00 UTC

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Recordings of one-minute records: "tank.vtd" with 600 records of three channels, the
// third in zone 3, and "long.vtd" with 24,000 records of one channel (listed four a
// line, more than 99 pages).
class ReportCli : public test::CliTest<std::string> {
protected:
    // The child runs with TZ=UTC, so the local times it parses from --from and --to are the UTC
    // times that timeOf builds.
    ReportCli() { env_.insert(QStringLiteral("TZ"), QStringLiteral("UTC")); }

    void SetUp() override {
        CliTest::SetUp();
        tank = write("tank.vtd", 3, 600, 3);
        longFile = write("long.vtd", 1, 24000, 0);
    }

    std::string path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    std::string write(const std::string& name, int channels, int records, int zone3) {
        Logdata doc(clock_, user_);
        test::FillNumbered(doc, channels, records, kT0, 60);
        // zone3 is a 1-based channel number: 3 puts the third channel, index 2, in zone 3, while 0
        // leaves every channel as written.
        if (zone3 > 0) doc.unit.at(static_cast<std::size_t>(zone3 - 1)).zone = 3;
        const std::string file = path(name);
        EXPECT_TRUE(saveDocumentFile(doc, file));
        return file;
    }

    // The local time (UTC here) of record r, as --from and --to take it.
    static std::string timeOf(int r) {
        // Record r is (r - 1) minutes after kT0; for example, timeOf(101) is kT0 + 6000 s.
        return QDateTime::fromSecsSinceEpoch(kT0 + (r - 1) * 60, QTimeZone::utc())
            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            .toStdString();
    }

    Result run(const std::vector<std::string>& args) {
        QStringList list{QStringLiteral("report")};
        for (const std::string& a : args) list << QString::fromStdString(a);
        return CliTest::run(list);
    }

    std::string tank;
    std::string longFile;
    std::string out = path("out.pdf");
    FixedClock clock_{kT0};
    RecordingUser user_;
};

TEST_F(ReportCli, ListingOfTheWindowAskedForInTheZoneAskedFor) {
    struct Case {
        std::vector<std::string> extra;
        int first, last;
        int zone;  // two zones hold channels: the page header names the zone
    };
    // Windows are inclusive at both ends: records 101 to 160 give 60 records, --from alone runs to
    // record 600, and --to alone starts at record 1.
    const Case cases[] = {
        {{}, 1, 600, 1},
        {{"--from", timeOf(101), "--to", timeOf(160)}, 101, 160, 1},
        {{"--zone", "3", "--from", timeOf(550)}, 550, 600, 3},
        {{"--to", timeOf(30)}, 1, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " "
                                        << " zone " << c.zone);
        // Removes the previous case's PDF, so a case that writes nothing cannot be checked against
        // an earlier file.
        std::filesystem::remove(out);
        std::vector<std::string> args{tank, "--listing", out};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(contains(r.out, out)) << r.out;

        const int pages = test::PdfPageCount(out);
        ASSERT_GE(pages, 1);
        const std::string first = test::PdfText(out, 1);
        EXPECT_TRUE(contains(first, "tank.vtd")) << first;
        // With MultilineOption, ^ and $ match at every line, so some line of page 1 must be the
        // file name, then ": Zone N", whitespace and "Page 1".
        const QRegularExpression header(
            QStringLiteral("^tank\\.vtd .*: Zone %1\\s+Page 1$").arg(c.zone),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(header.match(QString::fromStdString(first)).hasMatch()) << first;
        std::vector<int> printed;
        // Appends page by page in order, so comparing with the full range also catches gaps,
        // repeats and misordering at page breaks.
        for (int page = 1; page <= pages; ++page) {
            const std::vector<int> records = test::ListingRecordNumbers(test::PdfText(out, page));
            printed.insert(printed.end(), records.begin(), records.end());
        }
        std::vector<int> expected;
        for (int record = c.first; record <= c.last; ++record) expected.push_back(record);
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(ReportCli, GraphIsOnePage) {
    const Result r = run({tank, "--graph", out, "--zone", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(test::PdfPageCount(out), 1);
}

TEST_F(ReportCli, FailuresSayWhyAndLeaveTheOutputAsItWas) {
    // Names the base class because the fixture's own write overload hides it; the "old" bytes let
    // every case show the output was left alone.
    test::CliTest<std::string>::write(QStringLiteral("out.pdf"), "old");
    const std::string missingFolder = path("none/out.pdf");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said;
    };
    // Exit 1 marks failures met while running: zone 5 is accepted as an option but fails, and
    // long.vtd needs too many pages. Exit 2 marks rejected arguments, such as a reversed window or
    // zone 11.
    const Case cases[] = {
        {{path("missing.vtd"), "--listing", out}, 1, "missing.vtd"},
        {{tank, "--listing", out, "--zone", "5"}, 1, "zone 5"},
        {{longFile, "--listing", out}, 1, loadString(str::TooManyPagesToPrint)},
        {{tank, "--listing", missingFolder}, 1, missingFolder},
        {{tank, "--listing", out, "--from", "yesterday"}, 2, "--from"},
        {{tank, "--listing", out, "--from", timeOf(20), "--to", timeOf(10)}, 2, "--from"},
        {{tank, "--listing", out, "--zone", "11"}, 2, "--zone"},
        {{tank, "--graph", out, "--listing", out}, 2, "one of"},
        {{tank, "--pages", "2", "--listing", out}, 2, "--pages"},
        {{tank}, 2, "--graph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_TRUE(contains(r.err, c.said)) << r.err;
        EXPECT_EQ(bytesOf(QString::fromStdString(out)), QByteArray("old"));
        EXPECT_FALSE(std::filesystem::exists(missingFolder));
    }
    // Nothing but the files the test put there: no half-written PDF beside them.
    std::vector<std::string> names;
    // Only regular files are listed, so any leftover temporary from writing the PDF would show up
    // beside the three expected names.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString()))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"long.vtd", "out.pdf", "tank.vtd"}));
}

}  // namespace
}  // namespace vantor
