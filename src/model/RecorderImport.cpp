#include "model/RecorderImport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <streambuf>
#include <system_error>
#include <vector>

#include "archive/ArchiveReader.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/Logger.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// An XC unit part starts with the signature string "VT1", so its text lies within
// the first five bytes whatever the length prefix.
constexpr std::size_t kLookedAtBytes = 5;
constexpr const char* kXcSignature = "VT1";

// Model codes of XC recorders; the model word of an XC unit part is one of them.
constexpr std::array<int, 8> kXcModels = {20, 21, 32, 33, 40, 41, 80, 102};
// XC recorders whose serial number's high byte is 30 or more store their set-up bits.
constexpr int kFirstXcWithSetupBits = 30;

// XA units below this serial number always store ten serial-number/delay entries.
constexpr int kFirstUnitWithOwnCount = 3000;
constexpr int kFixedSerialEntries = 10;
constexpr int kReservedPhoneWords = 5;

constexpr std::uint8_t kXcEndOfData = 0xFF;
constexpr int kReservedDataWords = 5;
// The time marker of files whose times were stored as they are; older files stored
// them eight hours ahead.
constexpr int kTimesAsStored = 32;
constexpr Time kStoredAhead = 8 * 3600;
constexpr int kHighestListingLayout = 11;

constexpr std::size_t kChunkBytes = 0x10000;

// Serves `ahead` first, then the bytes of `source`. Reads take from the source
// exactly what they ask for (only a peek past `ahead` holds one byte here), so the
// source can be read on afterwards, after the bytes still unread() here.
class ReplayBuffer final : public std::streambuf {
public:
    ReplayBuffer(std::string ahead, ArchiveReader& source)
        : ahead_(std::move(ahead)), source_(source) {
        setg(ahead_.data(), ahead_.data(), ahead_.data() + ahead_.size());
    }

    std::string unread() const { return std::string(gptr(), egptr()); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (source_.readSome(&single_, 1) != 1) return traits_type::eof();
        setg(&single_, &single_, &single_ + 1);
        return traits_type::to_int_type(single_);
    }

    std::streamsize xsgetn(char* out, std::streamsize count) override {
        const std::streamsize held = std::min<std::streamsize>(count, egptr() - gptr());
        std::copy_n(gptr(), held, out);
        setg(eback(), gptr() + held, egptr());
        if (held == count) return count;
        const std::size_t more =
            source_.readSome(out + held, static_cast<std::size_t>(count - held));
        return held + static_cast<std::streamsize>(more);
    }

private:
    std::string ahead_;
    ArchiveReader& source_;
    char single_ = 0;
};

// --- the unit part -------------------------------------------------------------------

struct ChannelEntry {
    int channel;
    int column;
    SensorType type;
    int high;
    int low;
};

SensorType typeOfStatus(int status) {
    switch (status) {
        case 2:
            return SensorType::Xd0;
        case 3:
            return SensorType::External50;
        case 4:
            return SensorType::Humidity;
        default:
            return SensorType::XdMinus40;  // 1, and 5 and above
    }
}

// The entries in the order the unit lists them: each entry read goes to the front,
// so the list runs from the last entry (channel 0) to the first (channel count - 1).
std::vector<ChannelEntry> readChannelEntries(ArchiveReader& in, int count) {
    std::vector<ChannelEntry> listed;
    for (int i = 1; i <= count; ++i) {
        const int column = in.readByte();
        const int status = in.readByte();
        const int high = in.readWord() & 0xFF;
        const int low = in.readWord() & 0xFF;
        if (status == 0) continue;  // no channel
        listed.push_back(ChannelEntry{count - i, column, typeOfStatus(status), high, low});
    }
    std::reverse(listed.begin(), listed.end());
    return listed;
}

// True when the column bytes are the record slots 0 .. size - 1, each once.
bool columnsAreSlots(const std::vector<ChannelEntry>& listed) {
    std::vector<bool> taken(listed.size(), false);
    for (const ChannelEntry& e : listed) {
        const auto column = static_cast<std::size_t>(e.column);
        if (column >= listed.size() || taken[column]) return false;
        taken[column] = true;
    }
    return true;
}

// The recorder files leave a channel's serial number at 0, but in a recording file a
// serial number 0 ends the channel list: saved and reopened, the recording would lose
// its channels. Such a channel takes 0.0.0.n instead, n being its channel number + 1,
// as channels of older recording files do.
std::uint32_t channelSerial(std::uint32_t serial, int channel) {
    return serial != 0 ? serial : static_cast<std::uint32_t>(channel + 1);
}

// A channel reads its codes from the slot of its column byte. The statistics and a
// saved-and-reopened recording take a channel's slot from its place in the list, so
// the list is put in column order; columns that are not the record's slots (gaps,
// repeats) cannot be followed, and each channel takes its place in the list instead.
void addChannels(Logger& unit, std::vector<ChannelEntry> listed) {
    if (columnsAreSlots(listed)) {
        std::stable_sort(
            listed.begin(), listed.end(),
            [](const ChannelEntry& a, const ChannelEntry& b) { return a.column < b.column; });
    }
    for (auto e = listed.rbegin(); e != listed.rend(); ++e) {
        auto sensor = std::make_unique<Sensor>(&unit, e->channel, channelSerial(0, e->channel),
                                               e->type, e->high, e->low, 0);
        sensor->zone = 1;
        sensor->criticalAlarm = 1;
        unit.AddChannel(std::move(sensor), true);
    }
    unit.Renumber();
}

// The k-th name (k = 1 ..) belongs to channel (names - k); a name without its channel
// is passed over.
void readChannelNames(Logger& unit, ArchiveReader& in, int names) {
    for (int k = 1; k <= names; ++k) {
        const std::string name = in.readString();
        if (Sensor* sensor = unit.FindChannel(names - k)) sensor->SetName(name);
    }
}

// The extended XA layouts: serial numbers and alarm delays by channel, the simulation
// mode, and with the second format the unit's phone number.
void readExtension(Logger& unit, ArchiveReader& in, std::uint16_t format, int countWord) {
    in.readString();
    const int entries =
        unit.serialNumber < kFirstUnitWithOwnCount ? kFixedSerialEntries : countWord;
    for (int j = 1; j <= entries; ++j) {
        const std::uint32_t serial = in.readDword();
        const int delay = in.readWord();
        if (Sensor* sensor = unit.FindChannel(entries - j)) {
            sensor->serialNumber = channelSerial(serial, sensor->channelNumber);
            sensor->alarmDelay = delay;
        }
    }
    unit.simulationMode = in.readWord();
    if (format != kXaFormatExtendedPhone) return;
    unit.unitPhone = in.readString();
    for (int i = 0; i < kReservedPhoneWords; ++i) in.readWord();
}

void readUnitPart(Logger& unit, ArchiveReader& in, User& user) {
    const bool xc = unit.unitType == UnitType::XC;
    in.readString();  // the signature
    const std::uint16_t modelOrFormat = in.readWord();
    unit.serialNumber = in.readWord();
    unit.interval = in.readWord();
    unit.modeFlag = in.readWord();
    unit.showLimits = in.readWord();
    if (xc) {
        if (std::find(kXcModels.begin(), kXcModels.end(), modelOrFormat) != kXcModels.end()) {
            unit.serialPrefix = modelOrFormat;
            unit.modelByte = modelOrFormat;
        } else {
            user.message(loadString(str::FileError));
        }
        if ((unit.serialNumber >> 8) >= kFirstXcWithSetupBits)
            unit.xbSetupBits = in.readWord() & 0xFF;
    }

    const int countWord = in.readWord();
    const int entries = countWord & 0xFF;
    addChannels(unit, readChannelEntries(in, entries));
    unit.EnsureOneChannel(user);

    unit.projectName = in.readString();
    readChannelNames(unit, in, xc ? entries : entries - 1);
    unit.operatorName = in.readString();

    if (!xc && (modelOrFormat == kXaFormatExtended || modelOrFormat == kXaFormatExtendedPhone)) {
        readExtension(unit, in, modelOrFormat, countWord);
    }
}

// --- the data part -------------------------------------------------------------------

enum class Stage { Unit, Header, Readings, Footer };

const std::string& stageText(Stage stage) {
    switch (stage) {
        case Stage::Unit:
            return loadString(str::UnitPart);
        case Stage::Header:
            return loadString(str::DataHeaderPart);
        case Stage::Readings:
            return loadString(str::ReadingsPart);
        case Stage::Footer:
            return loadString(str::DisplaySettingsPart);
    }
    return loadString(str::WholeFilePart);
}

[[noreturn]] void endedEarly() {
    throw ArchiveError(ArchiveError::Kind::Truncated, "the file ends too early");
}

void append(Logdata& doc, ReadingCode code) {
    if (!doc.AppendCode(code)) {
        throw ArchiveError(ArchiveError::Kind::Damaged, loadString(str::InsufficientMemory));
    }
}

// One byte a reading up to the byte 0xFF, each converted by the first channel (the
// same conversion for every channel), then EndOfData. Returns the bytes read past
// the end byte.
std::string readReadingBytes(Logdata& doc, ArchiveReader& in) {
    const Sensor& first = doc.unit.at(0);
    std::vector<char> chunk(kChunkBytes);
    for (;;) {
        const std::size_t got = in.readSome(chunk.data(), chunk.size());
        if (got == 0) endedEarly();
        for (std::size_t i = 0; i < got; ++i) {
            const auto reading = static_cast<std::uint8_t>(chunk[i]);
            if (reading == kXcEndOfData) {
                append(doc, kEndOfData);
                return std::string(chunk.data() + i + 1, got - i - 1);
            }
            append(doc, first.ByteToCode(reading));
        }
    }
}

// Two bytes a code, high byte first, up to and including EndOfData. Returns the
// bytes read past it.
std::string readReadingWords(Logdata& doc, ArchiveReader& in) {
    std::vector<char> chunk(kChunkBytes);
    std::size_t carried = 0;  // an odd byte left from the previous piece
    for (;;) {
        const std::size_t got = in.readSome(chunk.data() + carried, chunk.size() - carried);
        if (got == 0) endedEarly();
        const std::size_t n = carried + got;
        const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            const auto code = static_cast<ReadingCode>((bytes[i] << 8) | bytes[i + 1]);
            append(doc, code);
            if (code == kEndOfData) return std::string(chunk.data() + i + 2, n - i - 2);
        }
        carried = n % 2;
        if (carried != 0) chunk[0] = chunk[n - 1];
    }
}

// Time base, listing layout (0: the one RebuildTimeBase chose), statistics, scale
// channel and alarms from what the document now holds.
void finish(Logdata& doc, int layout) {
    doc.RebuildTimeBase(doc.startTime, doc.unit.interval, doc.unit.interval);
    if (layout >= 1 && layout <= kHighestListingLayout) doc.display.recordsPerLine = layout;
    doc.ComputeStatistics();
    doc.display.scaleSensor = doc.unit.empty() ? nullptr : &doc.unit.at(0);
    doc.RebuildAlarms();
}

// After a failure the readings so far are ended and counted, so the document is a
// whole, if short, recording.
void settle(Logdata& doc, Stage stage) {
    if (stage == Stage::Readings) doc.AppendCode(kEndOfData);
    finish(doc, 0);
}

void importStages(Logdata& doc, ArchiveReader& archive, Stage& stage) {
    const bool xc = doc.unit.unitType == UnitType::XC;
    doc.RewindFill();
    LegacyUnitPart unitPart = ReadLegacyUnit(doc.unit, archive, doc.user());
    if (unitPart.fileEmpty) return;
    // An XC file without a unit part has no channel for its readings to belong to.
    doc.unit.EnsureOneChannel(doc.user());

    stage = Stage::Header;
    doc.RewindFill();
    ReplayBuffer dataBuffer(std::move(unitPart.unusedBytes), archive);
    std::istream dataStream(&dataBuffer);
    ArchiveReader data(dataStream);
    data.readString();
    doc.startTime = data.readTime();
    data.readString();
    doc.endTime = data.readTime();
    data.readString();
    doc.unit.setupTime = data.readTime();
    data.readString();
    data.readWord();  // the record count; the records are counted again

    stage = Stage::Readings;
    std::string after = xc ? readReadingBytes(doc, data) : readReadingWords(doc, data);

    stage = Stage::Footer;
    ReplayBuffer footerBuffer(std::move(after), data);
    std::istream footerStream(&footerBuffer);
    ArchiveReader footer(footerStream);
    const int layout = footer.readWord();
    doc.display.showGrid = footer.readWord();
    const int timeMarker = footer.readWord();
    for (int i = 0; i < kReservedDataWords; ++i) footer.readWord();

    if (timeMarker != kTimesAsStored) {
        doc.startTime -= kStoredAhead;
        doc.endTime -= kStoredAhead;
        doc.unit.setupTime -= kStoredAhead;
    }
    // Only an XC file's listing layout is taken.
    finish(doc, xc ? layout : 0);
}

std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

LegacyUnitPart ReadLegacyUnit(Logger& unit, ArchiveReader& archive, User& user) {
    LegacyUnitPart result;
    std::string head(kLookedAtBytes, '\0');
    head.resize(archive.readSome(head.data(), head.size()));
    if (head.empty()) {
        result.fileEmpty = true;
        return result;
    }
    if (unit.unitType == UnitType::XC && head.find(kXcSignature) == std::string::npos) {
        result.unusedBytes = std::move(head);
        return result;
    }
    ReplayBuffer buffer(std::move(head), archive);
    std::istream stream(&buffer);
    ArchiveReader in(stream);
    readUnitPart(unit, in, user);
    result.unusedBytes = buffer.unread();
    return result;
}

void ImportRecorderFile(Logdata& doc, ArchiveReader& archive) {
    Stage stage = Stage::Unit;
    try {
        importStages(doc, archive, stage);
    } catch (const ArchiveError& e) {
        settle(doc, stage);
        if (e.kind() != ArchiveError::Kind::Truncated) throw;
        throw ArchiveError(ArchiveError::Kind::Truncated,
                           formatString(str::RecorderFileEndsEarlyIn, {stageText(stage)}));
    } catch (const std::bad_alloc&) {
        settle(doc, stage);
        throw ArchiveError(ArchiveError::Kind::Damaged, loadString(str::InsufficientMemory));
    }
}

UnitType recorderUnitType(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (equalsIgnoreCase(extension, ".xa")) return UnitType::CollectionUnit;
    if (equalsIgnoreCase(extension, ".xc") || equalsIgnoreCase(extension, ".vt1"))
        return UnitType::XC;
    return UnitType::None;
}

bool importRecorderFile(Logdata& doc, const std::string& path, UnitType unitType,
                        std::string& error) {
    // A folder opens as an empty stream: it must not pass for an empty file.
    std::error_code sizeError;
    [[maybe_unused]] const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = sizeError.message();
        return false;
    }
    std::vector<char> streamBuffer(1 << 16);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                           : loadString(str::FileCannotBeRead);
        return false;
    }

    doc.ResetData();
    doc.unit.unitType = unitType;
    // Set before the import, whose alarms name the recording they belong to.
    doc.title = fileNameOf(path);
    ArchiveReader archive(in);
    try {
        ImportRecorderFile(doc, archive);
    } catch (const ArchiveError& e) {
        // The import's own failures carry their text; a foreign file says so in words
        // of the string table, as a recording does.
        error = e.kind() == ArchiveError::Kind::UnexpectedFormat
                    ? loadString(str::UnexpectedFileFormat)
                    : std::string(e.what());
        return false;
    }
    // The recording is in no document file until it is saved as one.
    doc.DataChanged();
    return true;
}

}  // namespace vantor
