#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Clock.h"
#include "base/Store.h"
#include "base/Time.h"
#include "sensors/SensorContext.h"
#include "sensors/UnitType.h"
#include "shell/WindowShow.h"

namespace vantor {

inline constexpr std::string_view kOptionsSection = "Options";
inline constexpr std::string_view kColoursSection = "Colours";
inline constexpr std::string_view kAutoReadSection = "AutoRead";
inline constexpr std::string_view kPortsSection = "Ports";
inline constexpr std::string_view kMailSection = "Mail";
inline constexpr std::string_view kMqttSection = "MQTT";
inline constexpr int kDefaultMailPort = 587;  // mail submission, STARTTLS

// Serial ports are device paths here: "COM1".."COM19" of the "Ports" section name
// the device behind each COM number.
inline constexpr int kComPortCount = 19;
// The device names of a COM number that stand for the built-in emulated units (a
// collection unit, an XB and an XC recorder), so that a machine without hardware can
// read a unit.
inline constexpr const char* kEmulatedCuDevice = "emulated-cu";
inline constexpr const char* kEmulatedXbDevice = "emulated-xb";
inline constexpr const char* kEmulatedXcDevice = "emulated-xc";
inline bool IsEmulatedDevice(std::string_view device) {
    return device == kEmulatedCuDevice || device == kEmulatedXbDevice ||
           device == kEmulatedXcDevice;
}

inline constexpr std::string_view kDefaultShortDateFormat = "dd/MM/yy";
inline constexpr std::size_t kShortDateFormatMax = 80;
inline constexpr std::size_t kFontFaceMax = 32;

// The data font: face name, height in logical units and weight.
struct FontSetting {
    std::string face = "Arial";
    int height = -12;
    int weight = 400;
};

// A calendar date (day 1..31, month 1..12).
struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 2000;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The twelve values written whenever a document frame is resized: the main window
// rectangle (screen coordinates), the document frame rectangle within the main
// window's client area, the frames' show state and the three column/row shares.
struct WindowLayout {
    int windowLeft = 0;
    int windowRight = 500;
    int windowTop = 0;
    int windowBottom = 400;
    int splitLeft = 0;
    int splitRight = 400;
    int splitTop = 0;
    int splitBottom = 300;
    WindowShow maximized = WindowShow::Maximized;
    int lWidth = 50;   // % of the frame's width for the right-hand column
    int tWidth = 15;   // kept and written back unchanged
    int lHeight = 60;  // % of the right-hand column's height for the listing

    friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// The broker that live values are published to ("MQTT" section), as
// mqtt://HOST:PORT (or mqtts:// with TLS).
struct MqttSettings {
    std::string url;
    std::string clientId;
    std::string user;
    std::string password;
    int tls = 0;

    bool configured() const { return !url.empty(); }
    friend bool operator==(const MqttSettings&, const MqttSettings&) = default;
};

// Every persistent setting of the program, with the built-in defaults of a first
// start. Passwords and the live-recording titles are kept apart (StoredPassword.h,
// LiveDocuments.h): they are read and written only by their own operations.
struct Settings {
    // "Options"
    int summaryWanted = 0;
    int cuPort = 1;
    int xcPort = 1;
    int xbPort = 1;
    int modemPort = 3;
    int comType = 0;  // the link kind's number (ConnectionKind)
    // The delay-loop calibration, held as the stored value x 40.
    std::int64_t systemSpeed = 0;
    int commPriority = 0;
    int eepromDelay = 15;
    int txpromDelay = 2;
    int fileNameType = 0;
    std::string dataDirectory;
    std::string appDirectory;
    int recordNumbersWanted = 1;
    int serialNumber = 10;
    std::string phoneNumber;
    std::string modemInitialisation = "TUS5Y8W4=4";
    int recorderTypes = 0;
    int ddeData = 0;
    UnitType currentType = UnitType::None;
    int watchdog = 0;
    int alwaysModem = 0;
    CalendarDate lastArchiveDate;
    FontSetting font;
    int printLandscape = 1;
    WindowShow windowShow = WindowShow::AsItIs;
    WindowLayout window;

    // "Colours": channels 1..32, each red | green << 8 | blue << 16.
    std::array<std::uint32_t, kColourChannels> colours = defaultChannelColours();

    // "AutoRead"
    int autoReadEnabled = 0;
    int autoSetup = 0;
    int messageService = 0;
    int autoReadHours = 1;
    int readXReadings = 100;
    int readPartOnly = 0;
    int allowAccess = 0;
    std::string alarmNumber;
    std::string smsServiceNumber;
    // Only its hour is stored ("Autoread time").
    Time nextAutoReadTime = 0;

    // "Mail": waiting alarms sent by e-mail, for a site without a paging service. The
    // server's password is kept apart (MailPassword.h), never here.
    int mailEnabled = 0;
    std::string mailServer;
    int mailPort = kDefaultMailPort;
    std::string mailFrom;
    std::string mailTo;  // the recipients, separated by commas
    std::string mailUser;

    // "MQTT": the broker the live values are published to; none when the URL is empty.
    MqttSettings mqtt;

    // "Ports": the device of COM1..COM19.
    std::array<std::string, kComPortCount> comDevices = defaultComDevices();

    // The system's short-date format, read once at start-up; not stored.
    std::string shortDateFormat = std::string(kDefaultShortDateFormat);

    static std::array<std::string, kComPortCount> defaultComDevices();
};

// One stored value: its section, its name and what is written.
struct SettingEntry {
    std::string_view section;
    std::string name;
    std::variant<int, std::string> value;
};

// Every value SaveSettings writes, in the store's form (encodings applied), grouped
// by section.
std::vector<SettingEntry> SettingsEntries(const Settings& settings);

// Reads every setting; an absent value takes its default. The two directories
// default to `defaultDirectory` (the program's data folder; callers put their App
// Directory in its place), and the next automatic reading is today at the stored
// hour by `clock`.
Settings LoadSettings(const Store& store, const Clock& clock, std::string_view defaultDirectory);

// Writes every setting (see SettingsEntries).
void SaveSettings(const Settings& settings, Store& store);

// Writes only the twelve window values.
void SaveWindowLayout(const WindowLayout& layout, Store& store);
// Whether the store holds the main window's rectangle ("Window Left", "Window Right",
// "Window Top", "Window Bottom"): not before the first orderly end.
bool HasStoredWindowRectangle(const Store& store);

// The window values before the stored ones are read: the defaults, with both
// shares at 200 so that nothing sized from them before the read looks settled.
WindowLayout StartupWindowLayout();

// Start-up drops the delay-loop calibration after reading it: the serial code
// measures it again when it needs it.
void ClearSystemSpeed(Settings& settings);

// Hands the colour table to the channels.
void ApplyChannelColours(const Settings& settings);

// The system's short-date format: at most 80 characters; absent or empty gives
// "dd/MM/yy".
void SetShortDateFormat(Settings& settings, const std::optional<std::string>& systemFormat);

// The device path of a COM number 1..19; empty for any other number.
std::string ComDevicePath(const Settings& settings, int comNumber);

// Today (local time of `now`) at `hour`:00:00.
Time NextAutoReadTime(int hour, Time now);

// The hour used when "Autoread time" is absent: that of the time value 0 locally.
int DefaultAutoReadHour();

// "%03d %03d %03d" (red green blue) and back. Only the exact 11-character form
// with each number 0..255 is taken.
std::string ColourText(std::uint32_t colour);
std::optional<std::uint32_t> ParseColourText(std::string_view text);

}  // namespace vantor
