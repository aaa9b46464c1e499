/*
 * Tests the text export of a recording, written with a comma or TAB separator and CRLF line ends.
 * It covers the header with unit details, per-channel statistics and alarm settings, the data
 * section with one line per shown record, and the events list. Each fixture test fills a Logdata
 * document through the recording-builder helpers, sets the shown record window and writes one
 * section to a string through Write. Checks split the text at CRLF with linesOf and find lines by
 * prefix with lineStarting. The fixture pins TZ to UTC and the clock to kNow, so every time in the
 * text is fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "model/TextExport.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::AddChannels;
using test::FillRecords;
using test::Record;

constexpr Time kStart = 1069941900;  // 27 Nov 2003 14:05:00 UTC
constexpr Time kNow = 1069950000;    // 27 Nov 2003 16:20:00 UTC
constexpr char kTab = '\t';

// The lines of the data section besides its records: the heading, and "End of Data"
// between its line breaks, which linesOf splits into four.
constexpr std::size_t kDataLinesBesideRecords = 5;

// Splits only at CRLF; a lone CR or LF stays inside its line. The result always has at least one
// element, and text ending in CRLF gives a last empty string: "a\r\nb\r\n" becomes {"a", "b", ""}.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

// The first line that starts with `prefix`, or none.
std::optional<std::string> lineStarting(const std::string& text, const std::string& prefix) {
    // Splits the text again on each call; the first matching line wins.
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with(prefix)) return line;
    }
    return std::nullopt;
}

// Local times are shown in UTC here, whatever the machine's zone.
class TextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any TZ the process had is kept so TearDown can put it back; tzset must follow each
        // change, or the C library goes on using the old zone.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        doc.unit.unitType = UnitType::CollectionUnit;
        // Serial number 1234 is printed as 12-34 in the header line.
        doc.unit.serialNumber = 1234;
        doc.unit.projectName = "Cold store";
        doc.unit.operatorName = "Op";
    }
    void TearDown() override {
        // If there was no TZ before, it is removed again rather than left as UTC.
        if (savedTz_) {
            ::setenv("TZ", savedTz_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    // Two temperature channels named Freezer and Chiller with three records.
    void FillTwoChannels(int interval = 60) {
        // As the expected texts show, code 1100 is written as 10.0 and 990 as -1.0. Freezer's
        // 10.0, 15.0 and -1.0 thus give a maximum of 15.0 at 14:06, a minimum of -1.0 at 14:07 and
        // an average of 8.0.
        AddChannels(doc.unit, {1, 3});
        doc.unit.at(0).SetName("Freezer");
        doc.unit.at(1).SetName("Chiller");
        FillRecords(doc, {{1100, 1200}, {1150, 1250}, {990, 1300}}, kStart, interval);
        ShowAll();
    }
    void ShowAll() {
        // The shown window is 1-based and inclusive of both ends, so 1 to recordCount covers every
        // record.
        doc.display.firstShownRecord = 1;
        doc.display.lastShownRecord = doc.recordCount;
    }
    // An endTime of 0 leaves the alarm open, and a channel of -1 makes it an event of the whole
    // unit.
    Alarm& AddAlarm(int kind, int channel, int value, Time raised, Time ended) {
        auto alarm = std::make_unique<Alarm>(raised);
        alarm->kind = kind;
        alarm->channel = channel;
        alarm->value = value;
        alarm->endTime = ended;
        return doc.alarms.AddAlarm(std::move(alarm));
    }

    using Section = std::function<bool(Logdata&, std::ostream&, char, const TextExportOptions&)>;
    std::string Write(Section section, char separator, const TextExportOptions& options = {}) {
        std::ostringstream out(std::ios::binary);
        // The section's return value is checked here, so every caller fails if a section reports
        // failure.
        EXPECT_TRUE(section(doc, out, separator, options));
        return out.str();
    }

    // Members are built in the order declared, and doc takes clock and user, so both must be
    // declared before it.
    FixedClock clock{kNow};
    RecordingUser user;
    Logdata doc{clock, user};

private:
    std::optional<std::string> savedTz_;
};

TEST(DateFormats, FollowTheShortDateSetting) {
    struct Case {
        const char* shortDate;
        bool shortForm;
        const char* date;
        const char* dateTime;
    };
    // Only the exact text yyyy-MM-dd gives month-before-day, with the time after the date. Every
    // other setting checked gives day-first with the time in front, and the short forms drop the
    // year.
    const Case cases[] = {
        {"yyyy-MM-dd", true, "%b %d", "%b %d, %H:%M"},
        {"yyyy-MM-dd", false, "%Y %b %d", "%Y %b %d, %H:%M"},
        {"dd/MM/yy", true, "%d %b", "%H:%M, %d %b"},
        {"dd/MM/yy", false, "%d %b %Y", "%H:%M, %d %b %Y"},
        {"yyyy-MM-d", false, "%d %b %Y", "%H:%M, %d %b %Y"},  // only the exact text counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shortDate) + (c.shortForm ? " short" : " long"));
        EXPECT_EQ(DateFormat(c.shortForm, c.shortDate), c.date);
        EXPECT_EQ(DateTimeFormat(c.shortForm, c.shortDate), c.dateTime);
    }
}

TEST_F(TextExportTest, WholeExportWithCommas) {
    FillTwoChannels();
    // The third channel, in zone 2, must be absent from every section while zone 1 is shown.
    AddChannels(doc.unit, {1});  // a third channel in another zone is left out
    doc.unit.at(2).zone = 2;
    FillRecords(doc, {{1100, 1200, 1000}, {1150, 1250, 1000}, {990, 1300, 1000}}, kStart, 60);
    // ShowAll runs again so the window covers the records as they stand after the second fill.
    ShowAll();
    // The note is written after the last value of record 2.
    doc.notes.SetNote(2, "door open", 0);
    AddAlarm(20167, 0, 150, kStart + 60, kStart + 120);
    // This unit-wide event is still open, so it is shown running to the last record, 14:07, marked
    // -> and ++.
    AddAlarm(96, -1, ValueNoSignal, kStart + 60, 0);
    // Chiller's criticalAlarm shows up as asterisks around its High and Low settings.
    doc.unit.at(1).criticalAlarm = 128;

    std::ostringstream out(std::ios::binary);
    ASSERT_TRUE(WriteTextExport(doc, out, ',', {}));
    // Times are quoted because they contain the comma separator; the header opens with three empty
    // lines, and lone CRs surround End of Data.
    const std::string expected =
        "\r\n\r\n\r\n"
        "Vantor recorder s/no.,12-34,,\"16:20, 27 Nov 2003\"\r\n"
        "\r\n"
        "Project / Operator: ,Cold store,Op\r\n"
        "CU phone / PC Phone:,?,?\r\n"
        "Recording every ,1 mins 0 secs\r\n"
        "Readings start: ,\"14:05, 27 Nov 2003\"\r\n"
        "Readings finish: ,\"14:07, 27 Nov 2003\"\r\n"
        "\r\n"
        ": Zone 1\r\n"
        "\r\n"
        "Chan,Description,Max,,Min,,Average,\r\n"
        "  1,Freezer, 15.0,\"14:06, 27 Nov\",- 1.0,\"14:07, 27 Nov\",  8.0,\r\n"
        "  2,Chiller, 30.0,\"14:07, 27 Nov\", 20.0,\"14:05, 27 Nov\", 25.0,\r\n"
        "\r\n"
        "Chan,Description,Alarm : Delay,High,Low,,Serial No:,\r\n"
        "  1,Freezer,,10,  8.0,  0.0,,01.20.01.01,\r\n"
        "  2,Chiller,,10,*  8.0*,*  0.0*,,01.20.01.02,\r\n"
        "\r\n"
        "3,readings stored\r\n"
        "\r\n"
        "Record  ,,,  1,  2,\r\n"
        "1,27 Nov 2003,14:05, 10.0, 20.0,\r\n"
        "2,27 Nov 2003,14:06, 15.0, 25.0,door open,\r\n"
        "3,27 Nov 2003,14:07,- 1.0, 30.0,\r\n"
        "\r\n\rEnd of Data\r\n\r\r\n"
        "List of events / exceptions:\r\n"
        "Type,Chan,Description,Value,Starting: ,,Until,,Duration,\r\n"
        "Alarm : ,  1,Freezer, 15.0,\"14:06, 27 Nov\",\"14:07, 27 Nov\",   01min\r\n"
        "All signals lost,-1,All signals lost,*****,\"14:06, 27 Nov\",\"14:07, 27 Nov->\",   "
        "01min++\r\n"
        "\r\n";
    // The whole export is compared byte for byte, so any change in spacing, quoting or line ends
    // fails here.
    EXPECT_EQ(out.str(), expected);
}

TEST_F(TextExportTest, StatisticsHeadingBySeparator) {
    FillTwoChannels();
    struct Case {
        char separator;
        const char* heading;
    };
    const Case cases[] = {
        {',', "Chan,Description,Max,,Min,,Average,"},
        {kTab, "Chan\tDescription\t\tMax\t\t\tMin\t\t\tAverage\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separator == ',' ? "comma" : "tab");
        // The TAB heading pads with extra TABs where the comma heading has a single empty field.
        const std::string header = Write(WriteHeader, c.separator);
        EXPECT_NE(header.find(std::string("\r\n") + c.heading + "\r\n"), std::string::npos)
            << header;
    }
}

TEST_F(TextExportTest, TabFillingFollowsTheNameLength) {
    AddChannels(doc.unit, {1, 1, 1});
    doc.unit.at(0).SetName("Seven77");           // 7: two more TABs
    doc.unit.at(1).SetName("Fifteen15Fiftee");   // 15: one more
    doc.unit.at(2).SetName("Sixteen16Sixteen");  // 16: none
    FillRecords(doc, {{1100, 1100, 1100}}, kStart, 60);
    ShowAll();
    const std::string header = Write(WriteHeader, kTab);
    // A name of 7 characters is followed by three TABs, 15 by two and 16 by one.
    const char* expected[] = {"  1\tSeven77\t\t\t 10.0\t", "  2\tFifteen15Fiftee\t\t 10.0\t",
                              "  3\tSixteen16Sixteen\t 10.0\t",
                              // the alarm-settings rows put one more separator after the filling
                              "  1\tSeven77\t\t\t\t10\t", "  3\tSixteen16Sixteen\t\t10\t"};
    for (const char* prefix : expected) {
        SCOPED_TRACE(prefix);
        EXPECT_TRUE(lineStarting(header, prefix).has_value()) << header;
    }
}

TEST_F(TextExportTest, IntervalIsShownInMinutesAndSeconds) {
    struct Case {
        int interval;
        const char* header;
        const char* secondRecord;
    };
    const Case cases[] = {
        {90, "Recording every ,1 mins 30 secs", "2,27 Nov 2003,14:06,"},
        {30, "Recording every ,0 mins 30 secs", "2,27 Nov 2003,14:05:30,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // The unit type is set again after ResetData before the channels are refilled.
        doc.ResetData();
        doc.unit.unitType = UnitType::CollectionUnit;
        FillTwoChannels(c.interval);
        EXPECT_TRUE(lineStarting(Write(WriteHeader, ','), c.header).has_value());
        EXPECT_TRUE(lineStarting(Write(WriteData, ','), c.secondRecord).has_value());
    }
}

TEST_F(TextExportTest, RecordNumbersSetting) {
    FillTwoChannels();
    struct Case {
        bool recordNumbers;
        const char* heading;
        const char* firstRecord;
    };
    const Case cases[] = {
        {true, "Record  ,,,  1,  2,", "1,27 Nov 2003,14:05, 10.0, 20.0,"},
        {false, ",,  1,  2,", "27 Nov 2003,14:05, 10.0, 20.0,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordNumbers);
        TextExportOptions options;
        options.recordNumbers = c.recordNumbers;
        const std::vector<std::string> lines = linesOf(Write(WriteData, ',', options));
        // Three records plus the heading and the four lines of the data end.
        ASSERT_EQ(lines.size(), 3 + kDataLinesBesideRecords);
        EXPECT_EQ(lines[0], c.heading);
        EXPECT_EQ(lines[1], c.firstRecord);
        EXPECT_TRUE(lines[3].starts_with(c.recordNumbers ? "3,27 Nov 2003" : "27 Nov 2003"))
            << lines[3];
    }
}

TEST_F(TextExportTest, DataCoverOnlyTheShownWindow) {
    AddChannels(doc.unit, {1});
    std::vector<Record> records;
    for (ReadingCode c = 1001; c <= 1010; ++c) records.push_back({c});
    FillRecords(doc, records, kStart, 60);
    doc.display.firstShownRecord = 4;
    doc.display.lastShownRecord = 6;
    // Moving the cursor to 9, outside the window, shows that the export leaves the cursor where it
    // found it.
    doc.pointViewsAt(9);
    const std::vector<std::string> lines = linesOf(Write(WriteData, ','));
    // Codes 1004 to 1006 are written as 0.4 to 0.6, and record 4 is three minutes after 14:05.
    const std::vector<std::string> expected = {"Record  ,,,  1,",
                                               "4,27 Nov 2003,14:08,  0.4,",
                                               "5,27 Nov 2003,14:09,  0.5,",
                                               "6,27 Nov 2003,14:10,  0.6,",
                                               "",
                                               "\rEnd of Data",
                                               "\r",
                                               ""};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(doc.display.cursorRecord, 9);  // the cursor is back where it was
}

TEST_F(TextExportTest, MarkersAreWrittenAsTheirTexts) {
    AddChannels(doc.unit, {1, 1});
    doc.unit.at(1).SetName("Dead");
    // Each code here is written as a marker text instead of a number; which marker each code gives
    // is read off the expected lines.
    FillRecords(doc, {{0, 0}, {3, 65000}, {65001, 8}, {2, 65003}, {5, 65004}}, kStart, 60);
    ShowAll();
    const std::vector<std::string> data = linesOf(Write(WriteData, ','));
    ASSERT_EQ(data.size(), 5 + kDataLinesBesideRecords);
    EXPECT_EQ(data[1], "1,27 Nov 2003,14:05, ****, ****,");
    EXPECT_EQ(data[2], "2,27 Nov 2003,14:06, ----, ****,");
    EXPECT_EQ(data[3], "3,27 Nov 2003,14:07, ++++, ****,");
    EXPECT_EQ(data[4], "4,27 Nov 2003,14:08, ????, ????,");
    EXPECT_EQ(data[5], "5,27 Nov 2003,14:09, ::::, ::::,");

    // A channel whose readings never left the markers has the no-signal average.
    const std::optional<std::string> dead = lineStarting(Write(WriteHeader, ','), "  2,Dead,");
    ASSERT_TRUE(dead.has_value());
    EXPECT_TRUE(dead->ends_with(", ****,")) << *dead;
}

// Every code on a channel of each scale (tenths, hundredths, whole units, large whole
// units) and on one without a type: each cell is the channel's ValueText of its
// CurrentValue, with and without the simulated curve.
TEST_F(TextExportTest, CellsAreTheValueTextsOfTheCurrentValues) {
    // The unit gets five channels, with the last one's type cleared below so it has none.
    AddChannels(doc.unit, {1, 15, 11, 12, 1}, 2);
    doc.unit.at(4).type = SensorType::NotUsed;
    std::vector<Record> records;
    // One record for every code below kEndOfData, the same code on all five channels.
    for (unsigned code = 0; code < kEndOfData; ++code) {
        const auto c = static_cast<ReadingCode>(code);
        records.push_back({c, c, c, c, c});
    }
    FillRecords(doc, records, kStart, 60);
    ShowAll();
    TextExportOptions options;
    options.recordNumbers = false;
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        doc.unit.simulationMode = mode;
        const std::vector<std::string> lines = linesOf(Write(WriteData, ',', options));
        ASSERT_EQ(lines.size(), records.size() + kDataLinesBesideRecords);
        int wrong = 0;
        // Checking stops after five wrong records so a broken mapping does not flood the output.
        for (int r = 1; r <= doc.recordCount && wrong < 5; ++r) {
            // A fresh cursor is sought to each record, so the expected cells depend only on that
            // record.
            RecordCursor cursor(doc);
            cursor.SeekRecord(r);
            std::string cells;
            for (std::size_t i = 0; i < doc.unit.size(); ++i) {
                Sensor& sensor = doc.unit.at(i);
                cells += sensor.ValueText(cursor.CurrentValue(sensor)) + ",";
            }
            const std::string& line = lines[static_cast<std::size_t>(r)];
            // The leading comma stops the tail of a longer cell from passing as a match.
            if (!line.ends_with("," + cells)) {
                ADD_FAILURE() << "record " << r << ": " << line << " should end with " << cells;
                ++wrong;
            }
        }
    }
}

// The date and time of every record as the time zone gives them, across the changes of
// summer time (zones written as rules, so no zone files are needed).
TEST_F(TextExportTest, RecordTimesFollowTheTimeZone) {
    struct Case {
        const char* tz;
        Time start;
        int interval;
        int records;
    };
    const Case cases[] = {
        {"GMT0BST,M3.5.0/1,M10.5.0", 1067119200, 600, 60},  // 25 Oct 2003 22:00 UTC, summer time
                                                            // ends
        {"GMT0BST,M3.5.0/1,M10.5.0", 1048975200, 30, 500},  // 29 Mar 2003 22:00 UTC, it starts
        {"LHST-10:30LHDT-11,M10.1.0,M4.1.0", 1065270600, 300, 100},  // half-hour change
        {"NST3:30NDT,M3.2.0,M11.1.0", 1067734800, 900, 40},
        {"UTC", kStart, 86400, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        doc.ResetData();
        // The unit is given the XB type for this test; the expected times use doc.TimeFormat()
        // whatever the type makes it.
        doc.unit.unitType = UnitType::XB;
        AddChannels(doc.unit, {1});
        FillRecords(doc, std::vector<Record>(static_cast<std::size_t>(c.records), Record{1100}),
                    c.start, c.interval);
        ShowAll();
        const std::vector<std::string> lines = linesOf(Write(WriteData, ','));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.records) + kDataLinesBesideRecords);
        int wrong = 0;
        for (int r = 1; r <= c.records && wrong < 5; ++r) {
            // Record r falls at start + (r - 1) * interval; the expected line formats that time in
            // the zone under test, so skipped or repeated local hours must match too.
            const Time t = c.start + static_cast<Time>(r - 1) * c.interval;
            const std::string expected = std::to_string(r) + "," + formatLocalTime("%d %b %Y", t) +
                                         "," + formatLocalTime(doc.TimeFormat(), t) + ", 10.0,";
            if (lines[static_cast<std::size_t>(r)] != expected) {
                ADD_FAILURE() << lines[static_cast<std::size_t>(r)] << " should be " << expected;
                ++wrong;
            }
        }
    }
}

TEST_F(TextExportTest, NoteFollowsTheLastValueOfItsRecord) {
    AddChannels(doc.unit, {1, 3});
    std::vector<Record> records(6, Record{1100, 1200});
    FillRecords(doc, records, kStart, 60);
    ShowAll();
    doc.notes.SetNote(5, "defrost", 0);
    const std::vector<std::string> lines = linesOf(Write(WriteData, ','));
    ASSERT_EQ(lines.size(), 6 + kDataLinesBesideRecords);
    // Only record 5 has a note, so only its line has the extra field.
    EXPECT_EQ(lines[5], "5,27 Nov 2003,14:09, 10.0, 20.0,defrost,");
    EXPECT_EQ(lines[4], "4,27 Nov 2003,14:08, 10.0, 20.0,");
    EXPECT_EQ(lines[6], "6,27 Nov 2003,14:10, 10.0, 20.0,");
}

TEST_F(TextExportTest, ShortDateSettingChoosesDateOrder) {
    FillTwoChannels();
    struct Case {
        const char* shortDate;
        const char* started;
        const char* firstRecord;
        const char* maximumOfFreezer;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "Readings start: \t2003 Nov 27, 14:05", "1\t2003 Nov 27\t14:05\t",
         "  1\tFreezer\t\t\t 15.0\tNov 27, 14:06\t"},
        {"dd/MM/yy", "Readings start: \t14:05, 27 Nov 2003", "1\t27 Nov 2003\t14:05\t",
         "  1\tFreezer\t\t\t 15.0\t14:06, 27 Nov\t"},
        {"MM/dd/yyyy", "Readings start: \t14:05, 27 Nov 2003", "1\t27 Nov 2003\t14:05\t",
         "  1\tFreezer\t\t\t 15.0\t14:06, 27 Nov\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortDate);
        TextExportOptions options;
        options.shortDateFormat = c.shortDate;
        const std::string header = Write(WriteHeader, kTab, options);
        EXPECT_TRUE(lineStarting(header, c.started).has_value()) << header;
        EXPECT_TRUE(lineStarting(header, c.maximumOfFreezer).has_value()) << header;
        // MM/dd/yyyy gives the same day-first texts as dd/MM/yy; only yyyy-MM-dd differs.
        EXPECT_TRUE(lineStarting(Write(WriteData, kTab, options), c.firstRecord).has_value());
    }
}

TEST_F(TextExportTest, FieldsThatWouldSplitAreQuoted) {
    struct Case {
        const char* name;
        char separator;
        const char* field;
    };
    // A field is quoted when it holds the separator in use or a double quote, and inner quotes are
    // doubled. A TAB in comma output, or a comma in TAB output, is left plain.
    const Case cases[] = {
        {"Freezer, left", ',', "\"Freezer, left\""},
        {"Freezer, left", kTab, "Freezer, left"},
        {"12\" pipe", ',', "\"12\"\" pipe\""},
        {"12\" pipe", kTab, "\"12\"\" pipe\""},
        {"Bay\t3", kTab, "\"Bay\t3\""},
        {"Bay\t3", ',', "Bay\t3"},
        {"Plain name", ',', "Plain name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ResetData();
        doc.unit.unitType = UnitType::CollectionUnit;
        AddChannels(doc.unit, {1});
        doc.unit.at(0).SetName(c.name);
        doc.unit.projectName = c.name;
        FillRecords(doc, {{1100}}, kStart, 60);
        ShowAll();
        AddAlarm(20167, 0, 150, kStart, kStart + 60);
        const std::string s(1, c.separator);
        const std::string header = Write(WriteHeader, c.separator);
        EXPECT_TRUE(lineStarting(header, "  1" + s + c.field + s).has_value()) << header;
        EXPECT_TRUE(
            lineStarting(header, "Project / Operator: " + s + c.field + s + "Op").has_value());
        EXPECT_TRUE(
            lineStarting(Write(WriteEvents, c.separator), "Alarm : " + s + "  1" + s + c.field + s)
                .has_value());
    }
}

TEST_F(TextExportTest, NoteWithLineBreakStaysInOneField) {
    AddChannels(doc.unit, {1});
    FillRecords(doc, {{1100}, {1100}}, kStart, 60);
    ShowAll();
    // A note with a line break is quoted, and its LF is written as CRLF inside the field.
    doc.notes.SetNote(1, "door\nopen", 0);
    doc.notes.SetNote(2, "say \"hi\"\r\nthen go", 0);
    const std::string data = Write(WriteData, ',');
    EXPECT_NE(data.find("1,27 Nov 2003,14:05, 10.0,\"door\r\nopen\",\r\n"), std::string::npos)
        << data;
    EXPECT_NE(data.find("2,27 Nov 2003,14:06, 10.0,\"say \"\"hi\"\"\r\nthen go\",\r\n"),
              std::string::npos)
        << data;
}

TEST_F(TextExportTest, NoteIsWrittenInLatin1WithCodePointsForWhatItCannotHold) {
    AddChannels(doc.unit, {1});
    FillRecords(doc, {{1100}, {1100}}, kStart, 60);
    ShowAll();
    doc.notes.SetNote(1,
                      "T\xC3\xBCr offen \xE2\x80\x93 Pr\xC3\xBC"
                      "fung 5\xC2\xB0"
                      "C \xE2\x9C\x93",
                      0);
    doc.notes.SetNote(2, "K\xC3\xBChlraum", 0);
    // Characters that Latin-1 can hold come out as single bytes, and the rest as a code-point tag
    // in angle brackets.
    const std::string data = Write(WriteData, ',');
    EXPECT_NE(data.find("1,27 Nov 2003,14:05, 10.0,T\xFCr offen <U+2013> Pr\xFC"
                        "fung 5\xB0"
                        "C <U+2713>,\r\n"),
              std::string::npos)
        << data;
    EXPECT_NE(data.find("2,27 Nov 2003,14:06, 10.0,K\xFChlraum,\r\n"), std::string::npos) << data;
}

TEST_F(TextExportTest, OnlyChannelsOfTheCurrentZoneTakePart) {
    AddChannels(doc.unit, {1, 3, 1});
    doc.unit.at(0).zone = 2;
    doc.unit.at(1).zone = 1;
    doc.unit.at(2).zone = 2;
    FillRecords(doc, {{1100, 1200, 1300}}, kStart, 60);
    ShowAll();
    struct Case {
        int zone;
        const char* zoneLine;
        const char* heading;
        const char* record;
    };
    // The heading keeps each channel's own number, 2 or 1 and 3, and a zone with no channels
    // leaves only the date and time fields.
    const Case cases[] = {
        {1, ": Zone 1", "Record  ,,,  2,", "1,27 Nov 2003,14:05, 20.0,"},
        {2, ": Zone 2", "Record  ,,,  1,  3,", "1,27 Nov 2003,14:05, 10.0, 30.0,"},
        {3, ": Zone 3", "Record  ,,,", "1,27 Nov 2003,14:05,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        doc.display.currentZone = c.zone;
        const std::string header = Write(WriteHeader, ',');
        EXPECT_TRUE(lineStarting(header, c.zoneLine).has_value());
        for (int channel = 1; channel <= 3; ++channel) {
            // The header shows a channel row exactly when the display shows that channel.
            const bool shown =
                doc.display.IsShown(doc.unit.at(static_cast<std::size_t>(channel - 1)));
            const std::string row = "  " + std::to_string(channel) + ",";
            EXPECT_EQ(lineStarting(header, row).has_value(), shown) << row;
        }
        const std::vector<std::string> data = linesOf(Write(WriteData, ','));
        EXPECT_EQ(data[0], c.heading);
        EXPECT_EQ(data[1], c.record);
    }
}

TEST_F(TextExportTest, EventsListShownChannelsAndUnitEvents) {
    AddChannels(doc.unit, {1, 3});
    doc.unit.at(0).SetName("Freezer");
    doc.unit.at(1).zone = 2;
    FillRecords(doc, {{1100, 1200}, {1100, 1200}, {1100, 1200}}, kStart, 60);
    ShowAll();
    // Four alarms are added; one is on a channel outside the shown zone and one on a channel that
    // does not exist. Neither of those two appears in the expected list.
    AddAlarm(20167, 1, 250, kStart, kStart + 60);  // channel 2 is in zone 2
    // A unit-wide event of 3900 s is shown as 01hr:05min.
    AddAlarm(20168, -1, ValueNoSignal, kStart, kStart + 3900);
    // Open, so it is drawn to the last record, 14:07, with -> and ++.
    AddAlarm(20167, 0, 150, kStart + 60, 0);       // still open
    AddAlarm(20167, 7, 150, kStart, kStart + 60);  // no such channel
    const std::vector<std::string> expected = {
        "List of events / exceptions:",
        "Type\tChan\tDescription\t\tValue\tStarting: \tUntil\t\tDuration\t",
        "Timer : \t-1\tTimer : \t\t*****\t14:05, 27 Nov\t15:10, 27 Nov\t 01hr:05min",
        "Alarm : \t  1\tFreezer\t\t\t 15.0\t14:06, 27 Nov\t14:07, 27 Nov->\t   01min++",
        "",
        ""};
    EXPECT_EQ(linesOf(Write(WriteEvents, kTab)), expected);
    // The open alarm itself stays open.
    EXPECT_EQ(doc.alarms.at(2).endTime, 0);
}

TEST_F(TextExportTest, EmptyAlarmListGivesOnlyItsSentence) {
    FillTwoChannels();
    for (const char separator : {',', kTab}) {
        SCOPED_TRACE(separator == ',' ? "comma" : "tab");
        // With no alarms the section is the bare sentence, without even a line break.
        EXPECT_EQ(Write(WriteEvents, separator), "No Alarms exceeded");
    }
}

TEST_F(TextExportTest, RecordingWithoutRecordsHasNoDataLines) {
    AddChannels(doc.unit, {1});
    FillRecords(doc, {}, kStart, 60);
    ShowAll();
    // With no records only the heading and the End of Data lines remain.
    EXPECT_EQ(Write(WriteData, ','), "Record  ,,,  1,\r\n\r\n\rEnd of Data\r\n\r\r\n");
}

TEST_F(TextExportTest, SimulationOnlyIsAnnounced) {
    FillTwoChannels();
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        doc.unit.simulationMode = mode;
        // Only mode 1 adds the Show Simulation only line between the zone line and the blank line.
        EXPECT_EQ(Write(WriteHeader, ',').find(": Zone 1\r\nShow Simulation only\r\n\r\nChan,") !=
                      std::string::npos,
                  mode == 1);
    }
}

TEST_F(TextExportTest, SummaryFormIsHeaderAndDataWithTabsAndNoEvents) {
    FillTwoChannels();
    AddAlarm(20167, 0, 150, kStart + 60, kStart + 120);
    test::TempFolder folder;
    const std::string path = (folder / "summary.txt").string();
    ASSERT_TRUE(writeSummaryFile(doc, path, {}));

    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    const std::vector<std::string> lines = linesOf(text);
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The summary uses TABs, so the time in the header is not quoted.
    EXPECT_TRUE(has("Vantor recorder s/no.\t12-34\t\t16:20, 27 Nov 2003"));
    EXPECT_TRUE(has("Project / Operator: \tCold store\tOp"));
    EXPECT_TRUE(has("2\t27 Nov 2003\t14:06\t 15.0\t 25.0\t"));
    EXPECT_NE(text.find("End of Data"), std::string::npos);
    // No events section is written, neither the list nor the empty sentence, although an alarm
    // exists.
    EXPECT_EQ(text.find("List of events"), std::string::npos);
    EXPECT_EQ(text.find("No Alarms exceeded"), std::string::npos);

    // A folder that is not there: nothing is written.
    EXPECT_FALSE(writeSummaryFile(doc, (folder / "missing" / "summary.txt").string(), {}));
}

}  // namespace
}  // namespace vantor
