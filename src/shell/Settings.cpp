/*
 * Loads and saves the program's settings through one table of field descriptors, each holding a
 * stored value's section, name, writer and reader. settingsFields builds the table once, in a
 * fixed order. LoadSettings runs each reader over a default-constructed Settings with one clock
 * reading shared by all of them, and SaveSettings writes what SettingsEntries collects from each
 * writer. The window fields form a smaller table of their own, used both inside Settings and by
 * SaveWindowLayout. The remaining functions are helpers for defaults, COM devices, the next
 * automatic reading time and colour text.
 */
#include "shell/Settings.h"

#include <functional>
#include <initializer_list>
#include <type_traits>

#include "base/LocalTime.h"
#include "base/StoredNumber.h"
#include "base/Text.h"

namespace vantor {

namespace {

using Value = std::variant<int, std::string>;

// Passed to every reader; `now` is taken from the clock once per load.
struct LoadContext {
    const Store& store;
    Time now;
    std::string_view defaultDirectory;
};

// One stored value of an object T: how it is written and how it is read back.
// Reading starts from a default-constructed object, so the value already in place
// is the default used when the store has none.
template <class T>
struct Field {
    std::string_view section;
    std::string name;
    // get gives the value to write, as an int or as text. load reads it into the object, falling
    // back to the value already there or to a field-specific default.
    std::function<Value(const T&)> get;
    std::function<void(T&, const LoadContext&)> load;
};

// This plain-int overload sits beside the enum overload below, which converts through the stored
// number, so intField can serve both.
int settingNumber(int value) {
    return value;
}
template <class E>
requires std::is_enum_v<E>
int settingNumber(E value) {
    return storedNumber(value);
}

template <class V>
V settingValue(int number) {
    // Reverses settingNumber for the member's type: enums come back through fromStoredNumber, and
    // ints come back as they are.
    if constexpr (std::is_enum_v<V>)
        return fromStoredNumber<V>(number);
    else
        return number;
}

// Access to a member that works on both const and non-const objects.
#define MEMBER(m)               \
    [](auto& object) -> auto& { \
        return object.m;        \
    }

// A number, or an enumeration kept as its stored number.
template <class T, class Access>
Field<T> intField(std::string_view section, std::string name, Access access) {
    // The same accessor serves get on a const object and load on a mutable one. The member's
    // current value is passed as the default, so a missing entry leaves it unchanged.
    return {section, name, [access](const T& o) -> Value { return settingNumber(access(o)); },
            [access, section, name](T& o, const LoadContext& c) {
                auto& value = access(o);
                value = settingValue<std::remove_cvref_t<decltype(value)>>(
                    c.store.getInt(section, name, settingNumber(value)));
            }};
}

template <class T, class Access>
Field<T> textField(std::string_view section, std::string name, Access access) {
    return {section, name, [access](const T& o) -> Value { return access(o); },
            [access, section, name](T& o, const LoadContext& c) {
                std::string& value = access(o);
                value = c.store.getString(section, name, value);
            }};
}

template <class Access>
Field<Settings> directoryField(std::string name, Access access) {
    return {kOptionsSection, name, [access](const Settings& s) -> Value { return access(s); },
            [access, name](Settings& s, const LoadContext& c) {
                // Unlike the other fields, the default here is the given directory, not the
                // member's value, so a missing entry always yields defaultDirectory.
                access(s) = c.store.getString(kOptionsSection, name, c.defaultDirectory);
            }};
}

const std::vector<Field<WindowLayout>>& windowFields() {
    // Built on the first call only; the reference returned stays valid for the rest of the
    // program.
    static const std::vector<Field<WindowLayout>> fields = {
        intField<WindowLayout>(kOptionsSection, "Window Left", MEMBER(windowLeft)),
        intField<WindowLayout>(kOptionsSection, "Window Right", MEMBER(windowRight)),
        intField<WindowLayout>(kOptionsSection, "Window Top", MEMBER(windowTop)),
        intField<WindowLayout>(kOptionsSection, "Window Bottom", MEMBER(windowBottom)),
        intField<WindowLayout>(kOptionsSection, "SplitWindow Left", MEMBER(splitLeft)),
        intField<WindowLayout>(kOptionsSection, "SplitWindow Right", MEMBER(splitRight)),
        intField<WindowLayout>(kOptionsSection, "SplitWindow Top", MEMBER(splitTop)),
        intField<WindowLayout>(kOptionsSection, "SplitWindow Bottom", MEMBER(splitBottom)),
        intField<WindowLayout>(kOptionsSection, "Maximized", MEMBER(maximized)),
        intField<WindowLayout>(kOptionsSection, "Lwidth", MEMBER(lWidth)),
        intField<WindowLayout>(kOptionsSection, "Twidth", MEMBER(tWidth)),
        intField<WindowLayout>(kOptionsSection, "LHeight", MEMBER(lHeight)),
    };
    return fields;
}

void addOptions(std::vector<Field<Settings>>& f) {
    const auto o = kOptionsSection;
    f.push_back(intField<Settings>(o, "Summary Wanted", MEMBER(summaryWanted)));
    f.push_back(intField<Settings>(o, "COM port for CU", MEMBER(cuPort)));
    f.push_back(intField<Settings>(o, "COM port for XC", MEMBER(xcPort)));
    f.push_back(intField<Settings>(o, "COM port for XB", MEMBER(xbPort)));
    f.push_back(intField<Settings>(o, "COM port for Modem", MEMBER(modemPort)));
    f.push_back(intField<Settings>(o, "COM type", MEMBER(comType)));
    // Held as the stored value x 40; written back with a 64-bit division.
    f.push_back(
        {o, "System Speed",
         [](const Settings& s) -> Value { return static_cast<int>(s.systemSpeed / 40); },
         [](Settings& s, const LoadContext& c) {
             // A missing entry gives 0, and a stored 25 loads as 1000. On writing, both 1000 and
             // 1019 give 25, as the division truncates.
             s.systemSpeed =
                 static_cast<std::int64_t>(c.store.getInt(kOptionsSection, "System Speed", 0)) * 40;
         }});
    f.push_back(intField<Settings>(o, "Comm Priority", MEMBER(commPriority)));
    f.push_back(intField<Settings>(o, "EEprom Delay", MEMBER(eepromDelay)));
    f.push_back(intField<Settings>(o, "TXprom Delay", MEMBER(txpromDelay)));
    f.push_back(intField<Settings>(o, "FileName Type", MEMBER(fileNameType)));
    f.push_back(directoryField("Data Directory", MEMBER(dataDirectory)));
    f.push_back(directoryField("App Directory", MEMBER(appDirectory)));
    f.push_back(intField<Settings>(o, "Record Numbers Wanted", MEMBER(recordNumbersWanted)));
    f.push_back(intField<Settings>(o, "Serial Number", MEMBER(serialNumber)));
    f.push_back(textField<Settings>(o, "Phone Number", MEMBER(phoneNumber)));
    f.push_back(textField<Settings>(o, "Modem Initialisation", MEMBER(modemInitialisation)));
    f.push_back(intField<Settings>(o, "Recorder Types", MEMBER(recorderTypes)));
    f.push_back(intField<Settings>(o, "DDE data", MEMBER(ddeData)));
    f.push_back(intField<Settings>(o, "Current Type", MEMBER(currentType)));
    f.push_back(intField<Settings>(o, "Watchdog", MEMBER(watchdog)));
    f.push_back(intField<Settings>(o, "Always Modem", MEMBER(alwaysModem)));
    f.push_back(intField<Settings>(o, "Archive Date", MEMBER(lastArchiveDate.day)));
    f.push_back(intField<Settings>(o, "Archive Month", MEMBER(lastArchiveDate.month)));
    f.push_back(intField<Settings>(o, "Archive Year", MEMBER(lastArchiveDate.year)));
    // The face is taken to at most 32 characters; an empty face is settled after
    // all values are read, since it resets height and weight too.
    f.push_back(
        {o, "Font", [](const Settings& s) -> Value { return s.font.face; },
         [](Settings& s, const LoadContext& c) {
             // substr cuts a longer face to kFontFaceMax characters and leaves a shorter one as it
             // is.
             s.font.face =
                 c.store.getString(kOptionsSection, "Font", s.font.face).substr(0, kFontFaceMax);
         }});
    f.push_back(intField<Settings>(o, "Font Height", MEMBER(font.height)));
    f.push_back(intField<Settings>(o, "Font Weight", MEMBER(font.weight)));
    f.push_back(intField<Settings>(o, "Print Landscape", MEMBER(printLandscape)));
    f.push_back(intField<Settings>(o, "Window Show", MEMBER(windowShow)));
    // Each window field is wrapped so that it reads and writes the nested window member of
    // Settings, which keeps one list of names for both uses.
    for (const Field<WindowLayout>& w : windowFields()) {
        f.push_back({w.section, w.name, [w](const Settings& s) { return w.get(s.window); },
                     [w](Settings& s, const LoadContext& c) { w.load(s.window, c); }});
    }
}

void addColours(std::vector<Field<Settings>>& f) {
    for (std::size_t i = 0; i < kColourChannels; ++i) {
        // Names run from Colour1 upwards, one per channel.
        std::string name = format("Colour%zu", i + 1);
        f.push_back({kColoursSection, name,
                     [i](const Settings& s) -> Value { return ColourText(s.colours[i]); },
                     [i, name](Settings& s, const LoadContext& c) {
                         // A missing entry, or text that does not parse, leaves the channel's
                         // default colour in place.
                         const auto text = c.store.readString(kColoursSection, name);
                         if (!text) return;
                         if (const auto colour = ParseColourText(*text)) s.colours[i] = *colour;
                     }});
    }
}

void addAutoRead(std::vector<Field<Settings>>& f) {
    const auto a = kAutoReadSection;
    f.push_back(intField<Settings>(a, "enabled", MEMBER(autoReadEnabled)));
    f.push_back(intField<Settings>(a, "autosetup", MEMBER(autoSetup)));
    f.push_back(intField<Settings>(a, "message service", MEMBER(messageService)));
    f.push_back(intField<Settings>(a, "Autoread hours", MEMBER(autoReadHours)));
    // A stored 0 means the full 100.
    f.push_back({a, "Read x Readings", [](const Settings& s) -> Value { return s.readXReadings; },
                 [](Settings& s, const LoadContext& c) {
                     // A missing entry also gives 100.
                     const int n = c.store.getInt(kAutoReadSection, "Read x Readings", 100);
                     s.readXReadings = n == 0 ? 100 : n;
                 }});
    f.push_back(intField<Settings>(a, "Read Part Only", MEMBER(readPartOnly)));
    f.push_back(intField<Settings>(a, "Allow access", MEMBER(allowAccess)));
    f.push_back(textField<Settings>(a, "Alarm number", MEMBER(alarmNumber)));
    f.push_back(textField<Settings>(a, "SMS service number", MEMBER(smsServiceNumber)));
    // Only the hour of the next reading is kept; it is due today at that hour.
    f.push_back(
        {a, "Autoread time",
         [](const Settings& s) -> Value { return localCalendar(s.nextAutoReadTime).tm_hour; },
         [](Settings& s, const LoadContext& c) {
             // Only the local hour of the stored time is written, so minutes are dropped on the
             // way out.
             int hour = c.store.getInt(kAutoReadSection, "Autoread time", DefaultAutoReadHour());
             // Hours outside 0..23 fall back to the default hour rather than being wrapped.
             if (hour < 0 || hour > 23) hour = DefaultAutoReadHour();
             s.nextAutoReadTime = NextAutoReadTime(hour, c.now);
         }});
}

void addMqtt(std::vector<Field<Settings>>& f) {
    const auto m = kMqttSection;
    f.push_back(textField<Settings>(m, "URL", MEMBER(mqtt.url)));
    f.push_back(textField<Settings>(m, "Client ID", MEMBER(mqtt.clientId)));
    f.push_back(textField<Settings>(m, "User", MEMBER(mqtt.user)));
    f.push_back(textField<Settings>(m, "Password", MEMBER(mqtt.password)));
    f.push_back(intField<Settings>(m, "TLS", MEMBER(mqtt.tls)));
}

void addMail(std::vector<Field<Settings>>& f) {
    const auto m = kMailSection;
    f.push_back(intField<Settings>(m, "enabled", MEMBER(mailEnabled)));
    f.push_back(textField<Settings>(m, "server", MEMBER(mailServer)));
    f.push_back(intField<Settings>(m, "port", MEMBER(mailPort)));
    f.push_back(textField<Settings>(m, "from", MEMBER(mailFrom)));
    f.push_back(textField<Settings>(m, "to", MEMBER(mailTo)));
    f.push_back(textField<Settings>(m, "user", MEMBER(mailUser)));
}

void addPorts(std::vector<Field<Settings>>& f) {
    for (int com = 1; com <= kComPortCount; ++com) {
        const auto i = static_cast<std::size_t>(com - 1);
        // COM1 is held in comDevices[0], so stored names run from COM1 to COM<kComPortCount>.
        f.push_back(textField<Settings>(
            kPortsSection,
            format("COM%d", com), [i](auto& s) -> auto& { return s.comDevices[i]; }));
    }
}

#undef MEMBER

const std::vector<Field<Settings>>& settingsFields() {
    // The order here (options, colours, automatic reading, ports, mail, MQTT) is also the order of
    // SettingsEntries and of the writes in SaveSettings.
    static const std::vector<Field<Settings>> fields = [] {
        std::vector<Field<Settings>> f;
        addOptions(f);
        addColours(f);
        addAutoRead(f);
        addPorts(f);
        addMail(f);
        addMqtt(f);
        return f;
    }();
    return fields;
}

void write(Store& store, std::string_view section, const std::string& name, const Value& value) {
    // Ints go to writeInt; the only other alternative is text, which goes to writeString.
    if (const int* i = std::get_if<int>(&value)) {
        store.writeInt(section, name, *i);
    } else {
        store.writeString(section, name, std::get<std::string>(value));
    }
}

}  // namespace

std::array<std::string, kComPortCount> Settings::defaultComDevices() {
    std::array<std::string, kComPortCount> devices;
    // COM1 maps to /dev/ttyS0, COM2 to /dev/ttyS1, and so on.
    for (std::size_t i = 0; i < devices.size(); ++i) devices[i] = format("/dev/ttyS%zu", i);
    return devices;
}

std::vector<SettingEntry> SettingsEntries(const Settings& settings) {
    std::vector<SettingEntry> entries;
    // One entry per field, so the reserve is exact.
    entries.reserve(settingsFields().size());
    for (const auto& field : settingsFields()) {
        entries.push_back({field.section, field.name, field.get(settings)});
    }
    return entries;
}

Settings LoadSettings(const Store& store, const Clock& clock, std::string_view defaultDirectory) {
    Settings settings;
    const LoadContext context{store, clock.now(), defaultDirectory};
    // Readers run in table order on a default Settings, so each value missing from the store keeps
    // its constructor default.
    for (const auto& field : settingsFields()) field.load(settings, context);
    // This comes after the loop because resetting the whole FontSetting also drops the height and
    // weight just read.
    if (settings.font.face.empty()) settings.font = FontSetting{};
    return settings;
}

void SaveSettings(const Settings& settings, Store& store) {
    // Writes every field, defaults included, so a saved store holds a full set of entries.
    for (const SettingEntry& entry : SettingsEntries(settings)) {
        write(store, entry.section, entry.name, entry.value);
    }
}

bool HasStoredWindowRectangle(const Store& store) {
    for (const char* name : {"Window Left", "Window Right", "Window Top", "Window Bottom"})
        if (!store.readInt(kOptionsSection, name)) return false;
    return true;
}

void SaveWindowLayout(const WindowLayout& layout, Store& store) {
    // Writes only the window fields; no other setting is written by this call.
    for (const auto& field : windowFields()) {
        write(store, field.section, field.name, field.get(layout));
    }
}

WindowLayout StartupWindowLayout() {
    WindowLayout layout;
    layout.lWidth = 200;
    layout.lHeight = 200;
    return layout;
}

void ClearSystemSpeed(Settings& settings) {
    settings.systemSpeed = 0;
}

void ApplyChannelColours(const Settings& settings) {
    sensorContext().channelColours = settings.colours;
}

void SetShortDateFormat(Settings& settings, const std::optional<std::string>& systemFormat) {
    if (!systemFormat || systemFormat->empty()) {
        // An empty or absent system format falls back to the built-in default; a longer one is cut
        // to kShortDateFormatMax characters.
        settings.shortDateFormat = std::string(kDefaultShortDateFormat);
    } else {
        settings.shortDateFormat = systemFormat->substr(0, kShortDateFormatMax);
    }
}

std::string ComDevicePath(const Settings& settings, int comNumber) {
    // Numbers outside 1..kComPortCount give an empty path instead of indexing the array.
    if (comNumber < 1 || comNumber > kComPortCount) return {};
    return settings.comDevices[static_cast<std::size_t>(comNumber - 1)];
}

Time NextAutoReadTime(int hour, Time now) {
    std::tm fields = localCalendar(now);
    // Keeps today's date and sets the given hour, so the result can lie before `now` when that
    // hour has already passed.
    fields.tm_hour = hour;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // -1 is the standard C marker for an unknown daylight-saving state, left for the conversion to
    // settle.
    fields.tm_isdst = -1;
    return fromLocalCalendar(fields);
}

int DefaultAutoReadHour() {
    return localCalendar(0).tm_hour;
}

std::string ColourText(std::uint32_t colour) {
    // Writes the low byte first, each part as three zero-padded digits: 0x00FF8000 gives "000 128
    // 255".
    return format("%03u %03u %03u", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

std::optional<std::uint32_t> ParseColourText(std::string_view text) {
    // Accepts only the shape ColourText writes, "ddd ddd ddd" with each part 0..255, so "256 000
    // 000" and "12 34 56" are rejected.
    if (text.size() != 11 || text[3] != ' ' || text[7] != ' ') return std::nullopt;
    std::uint32_t colour = 0;
    for (std::size_t part = 0; part < 3; ++part) {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const char ch = text[part * 4 + k];
            if (ch < '0' || ch > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(ch - '0');
        }
        if (value > 255) return std::nullopt;
        // Part 0 goes to the low byte, which reverses ColourText.
        colour |= value << (8 * part);
    }
    return colour;
}

}  // namespace vantor
