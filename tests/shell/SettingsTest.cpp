/*
 * Tests that settings load from a key-value store with first-start defaults, save back under the
 * same section and entry names, and survive a round trip unchanged. The load helper fixes the
 * clock and start directory, so defaults that depend on them are predictable. entriesByName
 * flattens SettingsEntries into "section/name" keys, so whole settings compare as maps. Tests that
 * touch local time set TZ through TimeZone first, because the next automatic reading is placed in
 * local time. Each test uses fresh stores, apart from the global sensor context, which the colour
 * test resets.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "base/LocalTime.h"
#include "base/MemoryStore.h"
#include "shell/Settings.h"
#include "shell/StoredPassword.h"
#include "shell/TimeZone.h"

namespace vantor {
namespace {

using Value = std::variant<int, std::string>;

// 2024-03-05 10:30:15 UTC
constexpr Time kNow = 1709634615;

// A fixed clock makes the next automatic reading the same on every run. The start directory
// becomes the default data and application directory, which the defaults below expect.
Settings load(const Store& store, Time now = kNow) {
    return LoadSettings(store, FixedClock(now), "/start/dir");
}

// Keys look like "Options/Font", the way the defaults table names them.
std::map<std::string, Value> entriesByName(const Settings& settings) {
    std::map<std::string, Value> byName;
    for (const SettingEntry& e : SettingsEntries(settings)) {
        byName[std::string(e.section) + "/" + e.name] = e.value;
    }
    return byName;
}

// Every stored value with the default of a first start, as the store names it.
std::map<std::string, Value> expectedDefaults() {
    // Integers and texts are kept as distinct variant alternatives, so a number stored as text
    // would not compare equal.
    std::map<std::string, Value> d = {
        {"Options/Summary Wanted", 0},
        {"Options/COM port for CU", 1},
        {"Options/COM port for XC", 1},
        {"Options/COM port for XB", 1},
        {"Options/COM port for Modem", 3},
        {"Options/COM type", 0},
        {"Options/System Speed", 0},
        {"Options/Comm Priority", 0},
        {"Options/EEprom Delay", 15},
        {"Options/TXprom Delay", 2},
        {"Options/FileName Type", 0},
        {"Options/Data Directory", "/start/dir"},
        {"Options/App Directory", "/start/dir"},
        {"Options/Record Numbers Wanted", 1},
        {"Options/Serial Number", 10},
        {"Options/Phone Number", ""},
        {"Options/Modem Initialisation", "TUS5Y8W4=4"},
        {"Options/Recorder Types", 0},
        {"Options/DDE data", 0},
        {"Options/Current Type", 0},
        {"Options/Watchdog", 0},
        {"Options/Always Modem", 0},
        {"Options/Archive Date", 1},
        {"Options/Archive Month", 1},
        {"Options/Archive Year", 2000},
        {"Options/Font", "Arial"},
        {"Options/Font Height", -12},
        {"Options/Font Weight", 400},
        {"Options/Print Landscape", 1},
        {"Options/Window Show", 5},
        {"Options/Window Left", 0},
        {"Options/Window Right", 500},
        {"Options/Window Top", 0},
        {"Options/Window Bottom", 400},
        {"Options/SplitWindow Left", 0},
        {"Options/SplitWindow Right", 400},
        {"Options/SplitWindow Top", 0},
        {"Options/SplitWindow Bottom", 300},
        {"Options/Maximized", 3},
        {"Options/Lwidth", 50},
        {"Options/Twidth", 15},
        {"Options/LHeight", 60},
        {"AutoRead/enabled", 0},
        {"AutoRead/autosetup", 0},
        {"AutoRead/message service", 0},
        {"AutoRead/Autoread hours", 1},
        {"AutoRead/Read x Readings", 100},
        {"AutoRead/Read Part Only", 0},
        {"AutoRead/Allow access", 0},
        {"AutoRead/Alarm number", ""},
        {"AutoRead/SMS service number", ""},
        {"AutoRead/Autoread time", 0},
        {"Mail/enabled", 0},
        {"Mail/server", ""},
        {"Mail/port", 587},
        {"Mail/from", ""},
        {"Mail/to", ""},
        {"Mail/user", ""},
        {"MQTT/URL", ""},
        {"MQTT/Client ID", ""},
        {"MQTT/User", ""},
        {"MQTT/Password", ""},
        {"MQTT/TLS", 0},
    };
    // Sixteen built-in texts, each three three-digit components separated by spaces.
    const char* colours[16] = {"001 001 001", "004 091 000", "236 000 000", "255 128 000",
                               "228 192 020", "012 169 032", "017 028 238", "128 000 255",
                               "126 126 126", "255 145 145", "055 205 249", "004 234 044",
                               "255 064 159", "220 014 243", "082 160 165", "149 113 047"};
    // Thirty-two channels reuse the sixteen texts in turn, so Colour17 repeats Colour1, as the
    // save test checks.
    for (int i = 0; i < 32; ++i) {
        d["Colours/Colour" + std::to_string(i + 1)] = std::string(colours[i % 16]);
    }
    // COM1 to COM19 default to the serial device numbered one lower, so COM1 is /dev/ttyS0.
    for (int com = 1; com <= 19; ++com) {
        d["Ports/COM" + std::to_string(com)] = "/dev/ttyS" + std::to_string(com - 1);
    }
    return d;
}

// The size check, together with finding each name, shows the loaded settings hold no entry beyond
// the expected defaults.
TEST(Settings, FirstStartUsesEveryDefaultUnderItsStoredName) {
    TimeZone utc("UTC");
    const MemoryStore empty;
    const auto actual = entriesByName(load(empty));
    const auto expected = expectedDefaults();
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        const auto it = actual.find(name);
        ASSERT_NE(it, actual.end()) << "not stored";
        EXPECT_EQ(it->second, value);
    }
}

// The store ends with exactly as many entries as there are defaults. The password, the second
// password entry and the live document slots are written only by their own functions, never by
// SaveSettings.
TEST(Settings, SaveWritesEveryValueButNeitherPasswordNorLiveTitles) {
    TimeZone utc("UTC");
    const MemoryStore empty;
    MemoryStore store;
    SaveSettings(load(empty), store);
    EXPECT_EQ(store.size(), expectedDefaults().size());
    EXPECT_FALSE(store.contains("Options", "XYset"));
    EXPECT_FALSE(store.contains("Passwords", "Pass2"));
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_FALSE(store.contains("Options", "Live" + std::to_string(slot)));
    }
    EXPECT_EQ(store.readString("Colours", "Colour17"), "001 001 001");
}

// Every value differs from its default, so a value that is not written or not read
// back shows in the comparison.
Settings changedSettings() {
    // Built from a default-constructed Settings, with each field then set away from its default.
    // The test below checks this entry by entry.
    Settings s;
    s.summaryWanted = 1;
    s.cuPort = 2;
    s.xcPort = 4;
    s.xbPort = 5;
    s.modemPort = 6;
    s.comType = 3;
    // A multiple of 40, because the stored value is this divided by 40. 49360 stores as 1234 and
    // reads back unchanged.
    s.systemSpeed = 40 * 1234;
    s.commPriority = 2;
    s.eepromDelay = 30;
    s.txpromDelay = 5;
    s.fileNameType = 6;
    s.dataDirectory = "/data";
    s.appDirectory = "/app";
    s.recordNumbersWanted = 0;
    s.serialNumber = 4711;
    // Holds a byte above 127, to show texts pass through load and save byte for byte.
    s.phoneNumber = "0123 \xBA 456";
    s.modemInitialisation = "AT&F";
    s.recorderTypes = 33;
    s.ddeData = 1;
    s.currentType = UnitType::CollectionUnit;
    s.watchdog = 1;
    s.alwaysModem = 1;
    s.lastArchiveDate = {17, 8, 2003};
    s.font = {"Courier New", -16, 700};
    s.printLandscape = 0;
    s.windowShow = WindowShow::Maximized;
    s.window = {10, 900, 20, 700, 5, 800, 6, 600, WindowShow::Normal, 40, 25, 70};
    for (std::size_t i = 0; i < s.colours.size(); ++i) {
        // Each channel gets its own colour, low byte first as in the text form. Channel 0 is 3 | 7
        // << 8 | 250 << 16, which is stored as "003 007 250".
        s.colours[i] = static_cast<std::uint32_t>(i + 3) | (7u << 8) |
                       (static_cast<std::uint32_t>(250 - i) << 16);
    }
    s.autoReadEnabled = 2;
    s.autoSetup = 1;
    s.messageService = 5;
    s.autoReadHours = 4;
    s.readXReadings = 250;
    s.readPartOnly = 1;
    s.allowAccess = 1;
    s.alarmNumber = "0700 1234";
    s.smsServiceNumber = "0800 5678";
    // Hour 15 of kNow's local day, away from the default hour 0.
    s.nextAutoReadTime = NextAutoReadTime(15, kNow);
    for (std::size_t i = 0; i < s.comDevices.size(); ++i) {
        s.comDevices[i] = "/dev/ttyUSB" + std::to_string(i);
    }
    s.mailEnabled = 1;
    s.mailServer = "mail.example.org";
    s.mailPort = 2525;
    s.mailFrom = "station@example.org";
    s.mailTo = "a@example.org, b@example.org";
    s.mailUser = "station";
    s.mqtt = {"mqtts://broker.example.org:8883", "store-7", "vantor", "secret", 1};
    return s;
}

// The first loop checks the test data itself. If a field were left at its default, a value that
// was never saved could still read back equal.
TEST(Settings, SaveAndLoadLeaveEveryValueEqual) {
    TimeZone utc("UTC");
    const Settings original = changedSettings();
    const auto defaults = entriesByName(load(MemoryStore()));
    const auto written = entriesByName(original);
    for (const auto& [name, value] : written) {
        SCOPED_TRACE(name);
        EXPECT_NE(value, defaults.at(name)) << "the test leaves this value at its default";
    }

    MemoryStore store;
    SaveSettings(original, store);
    const Settings loaded = load(store);
    EXPECT_EQ(entriesByName(loaded), written);
    // Compares typed fields as well, since the flattened entries show only what is stored, such as
    // the system speed divided by 40.
    EXPECT_EQ(loaded.systemSpeed, original.systemSpeed);
    EXPECT_EQ(loaded.colours, original.colours);
    EXPECT_EQ(loaded.window, original.window);
    EXPECT_EQ(loaded.lastArchiveDate, original.lastArchiveDate);
    EXPECT_EQ(loaded.nextAutoReadTime, original.nextAutoReadTime);
    EXPECT_EQ(loaded.phoneNumber, original.phoneNumber);
}

// The unit type and the show states are read by name; every stored number, named or
// not, is written back as it was read.
TEST(Settings, UnitTypeAndShowStatesKeepEveryStoredNumber) {
    // 9, 64 and -1 name no unit type or show state, but each must still be saved as the number
    // that was read.
    for (const int stored : {0, 1, 2, 3, 5, 6, 7, 32, 64, 9, -1}) {
        SCOPED_TRACE(stored);
        MemoryStore store;
        store.writeInt("Options", "Current Type", stored);
        store.writeInt("Options", "Window Show", stored);
        store.writeInt("Options", "Maximized", stored);
        const Settings s = load(store);
        MemoryStore out;
        SaveSettings(s, out);
        EXPECT_EQ(out.readInt("Options", "Current Type"), stored);
        EXPECT_EQ(out.readInt("Options", "Window Show"), stored);
        EXPECT_EQ(out.readInt("Options", "Maximized"), stored);
    }
    MemoryStore store;
    store.writeInt("Options", "Current Type", 32);
    store.writeInt("Options", "Window Show", 7);
    store.writeInt("Options", "Maximized", 1);
    const Settings s = load(store);
    // Traced: stored 32 reads as CollectionUnit, 7 as MinimizedInactive, and 1 in "Maximized" as
    // Normal.
    EXPECT_EQ(s.currentType, UnitType::CollectionUnit);
    EXPECT_EQ(s.windowShow, WindowShow::MinimizedInactive);
    EXPECT_EQ(s.window.maximized, WindowShow::Normal);
}

TEST(Settings, SystemSpeedIsHeldTimesFortyInSixtyFourBits) {
    MemoryStore store;
    // 100000000 × 40 = 4000000000, above the 32-bit signed maximum of 2147483647, so the held
    // value must be 64-bit.
    store.writeInt("Options", "System Speed", 100000000);  // x 40 overflows 32 bits
    Settings s = load(store);
    EXPECT_EQ(s.systemSpeed, 4000000000LL);

    s.systemSpeed = 4000000079LL;  // written back divided, truncated
    MemoryStore out;
    SaveSettings(s, out);
    // 4000000079 / 40 = 100000001.975, stored truncated as 100000001.
    EXPECT_EQ(out.readInt("Options", "System Speed"), 100000001);

    ClearSystemSpeed(s);
    EXPECT_EQ(s.systemSpeed, 0);
}

TEST(Settings, ReadXReadingsStoredAsZeroReadsAsHundred) {
    const struct {
        int stored;
        int expected;
    } cases[] = {{0, 100}, {1, 1}, {500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemoryStore store;
        store.writeInt("AutoRead", "Read x Readings", c.stored);
        EXPECT_EQ(load(store).readXReadings, c.expected);
    }
}

TEST(Settings, OnlyTheExactElevenCharacterColourTextIsTaken) {
    // Index 1 is channel 2, stored as "Colour2". A text that is refused leaves this built-in
    // colour in place.
    const std::uint32_t builtIn = defaultChannelColours()[1];
    const struct {
        const char* text;
        std::uint32_t expected;
    } cases[] = {
        {"010 020 030", 10u | (20u << 8) | (30u << 16)},
        {"255 255 255", 0xFFFFFFu},
        {"000 000 000", 0u},
        {"4 091 000", builtIn},  // red without leading zeros: 9 characters
        {"4 91 0", builtIn},
        {"004 091 0000", builtIn},
        {"", builtIn},
        {"abc def ghi", builtIn},  // 11 characters but no numbers
        {"300 000 000", builtIn},  // not a colour component
        {"010,020,030", builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryStore store;
        store.writeString("Colours", "Colour2", c.text);
        const Settings s = load(store);
        EXPECT_EQ(s.colours[1], c.expected);
        // A bad Colour2 must not disturb its neighbour.
        EXPECT_EQ(s.colours[0], defaultChannelColours()[0]);
    }
    // Each component is padded to three digits, which is why only eleven-character texts are taken
    // on load.
    EXPECT_EQ(ColourText(10u | (20u << 8) | (30u << 16)), "010 020 030");
}

TEST(Settings, LoadedColoursReachTheChannels) {
    MemoryStore store;
    store.writeString("Colours", "Colour32", "001 002 003");
    // Copies the loaded colours into the global sensor context. Colour32 lands at index 31.
    ApplyChannelColours(load(store));
    EXPECT_EQ(sensorContext().channelColours[31], 1u | (2u << 8) | (3u << 16));
    EXPECT_EQ(sensorContext().channelColours[0], defaultChannelColours()[0]);
    // The context is global, so it is reset for the tests that follow.
    sensorContext().reset();
}

TEST(Settings, FontFallsBackToArialWhenTheFaceIsEmpty) {
    const std::string longFace(40, 'x');
    const struct {
        std::optional<std::string> face;
        std::optional<int> height, weight;
        FontSetting expected;
    } cases[] = {
        {"", -20, 700, {"Arial", -12, 400}},
        {std::nullopt, -20, 700, {"Arial", -20, 700}},
        {"Courier", std::nullopt, std::nullopt, {"Courier", -12, 400}},
        {"Courier", -9, 300, {"Courier", -9, 300}},
        {longFace, -9, 300, {std::string(32, 'x'), -9, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.value_or("(absent)"));
        MemoryStore store;
        if (c.face) store.writeString("Options", "Font", *c.face);
        if (c.height) store.writeInt("Options", "Font Height", *c.height);
        if (c.weight) store.writeInt("Options", "Font Weight", *c.weight);
        const FontSetting font = load(store).font;
        EXPECT_EQ(font.face, c.expected.face);
        EXPECT_EQ(font.height, c.expected.height);
        EXPECT_EQ(font.weight, c.expected.weight);
    }
}

// The stored hour is placed on the local date of kNow, even when that hour has already passed. In
// EST5, kNow (10:30 UTC) is 05:30 local on 2024-03-05. With no stored hour, the hour comes from
// time 0 in that zone (19), while the date stays today's. An hour of 24 is out of range and counts
// as absent.
TEST(Settings, NextAutomaticReadingIsTodayAtTheStoredHour) {
    const struct {
        const char* zone;
        std::optional<int> stored;
        const char* expected;  // local time of the next reading
    } cases[] = {
        {"UTC", std::nullopt, "2024-03-05 00:00:00"},
        {"UTC", 14, "2024-03-05 14:00:00"},
        {"UTC", 7, "2024-03-05 07:00:00"},              // earlier today stays today
        {"UTC", 24, "2024-03-05 00:00:00"},             // not an hour: as if absent
        {"EST5", std::nullopt, "2024-03-05 19:00:00"},  // time 0 was 19:00 there
        {"EST5", 3, "2024-03-05 03:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.stored.value_or(-1)));
        TimeZone zone(c.zone);
        MemoryStore store;
        if (c.stored) store.writeInt("AutoRead", "Autoread time", *c.stored);
        const Settings s = load(store);
        EXPECT_EQ(formatLocalTime("%Y-%m-%d %H:%M:%S", s.nextAutoReadTime), c.expected);

        MemoryStore out;
        SaveSettings(s, out);
        // Only the local hour of the next reading is saved, so the date is rebuilt on each load.
        EXPECT_EQ(out.readInt("AutoRead", "Autoread time"),
                  localCalendar(s.nextAutoReadTime).tm_hour);
    }
}

// The start-up preset differs from the load defaults: Lwidth 200 before loading against 50 after.
// Only stored layout entries replace the defaults, so LHeight stays 60.
TEST(Settings, WindowLayoutIsPresetThenReadAndSavedAlone) {
    const WindowLayout preset = StartupWindowLayout();
    EXPECT_EQ(preset.lWidth, 200);
    EXPECT_EQ(preset.lHeight, 200);
    EXPECT_EQ(preset.tWidth, 15);
    EXPECT_EQ(preset.windowRight, 500);

    MemoryStore store;
    store.writeInt("Options", "Lwidth", 35);
    const Settings s = load(store);
    EXPECT_EQ(s.window.lWidth, 35);
    EXPECT_EQ(s.window.lHeight, 60);

    MemoryStore out;
    SaveWindowLayout(s.window, out);
    const std::set<std::string> twelve = {"Window Left",      "Window Right",
                                          "Window Top",       "Window Bottom",
                                          "SplitWindow Left", "SplitWindow Right",
                                          "SplitWindow Top",  "SplitWindow Bottom",
                                          "Maximized",        "Lwidth",
                                          "Twidth",           "LHeight"};
    // SaveWindowLayout writes the twelve layout entries and nothing else.
    EXPECT_EQ(out.size(), twelve.size());
    for (const std::string& name : twelve) EXPECT_TRUE(out.contains("Options", name)) << name;
    EXPECT_EQ(out.readInt("Options", "Lwidth"), 35);
}

TEST(Settings, ComNumbersNameTheirDevices) {
    MemoryStore store;
    store.writeString("Ports", "COM3", "/dev/ttyUSB0");
    const Settings s = load(store);
    const struct {
        int com;
        const char* device;
    } cases[] = {
        {1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {3, "/dev/ttyUSB0"}, {19, "/dev/ttyS18"}, {0, ""},
        {20, ""},          {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.com);
        EXPECT_EQ(ComDevicePath(s, c.com), c.device);
    }
}

TEST(Settings, ShortDateFormatFallsBackAndIsCut) {
    Settings s;
    SetShortDateFormat(s, std::nullopt);
    // An absent or empty format falls back to "dd/MM/yy". A longer one is cut to 80 characters.
    EXPECT_EQ(s.shortDateFormat, "dd/MM/yy");
    SetShortDateFormat(s, "");
    EXPECT_EQ(s.shortDateFormat, "dd/MM/yy");
    SetShortDateFormat(s, "yyyy-MM-dd");
    EXPECT_EQ(s.shortDateFormat, "yyyy-MM-dd");
    SetShortDateFormat(s, std::string(100, 'd'));
    EXPECT_EQ(s.shortDateFormat, std::string(80, 'd'));
}

TEST(StoredPassword, IsKeptReversedAndOnlyByItsOwnOperations) {
    MemoryStore store;
    // An empty store gives an empty password.
    EXPECT_EQ(ReadPassword(store), "");
    WritePassword(store,
                  "abc\xBA"
                  "1");
    // The password is stored reversed under "Options/XYset". "abc", byte, "1" becomes "1", byte,
    // "cba".
    EXPECT_EQ(store.readString("Options", "XYset"),
              "1\xBA"
              "cba");
    EXPECT_EQ(ReadPassword(store),
              "abc\xBA"
              "1");
    // Writing the password adds exactly one entry.
    EXPECT_EQ(store.size(), 1u);

    // Loading and saving settings into the same store must leave the stored password unchanged.
    SaveSettings(load(store), store);  // settings leave the password alone
    EXPECT_EQ(ReadPassword(store),
              "abc\xBA"
              "1");

    // Writes a fixed text under "Passwords/Pass2", apart from the main password.
    WritePass2(store);
    EXPECT_EQ(store.readString("Passwords", "Pass2"), "kem604dru");
}

}  // namespace
}  // namespace vantor
