#include "model/DocumentFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <span>
#include <streambuf>
#include <system_error>
#include <vector>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/AtomicFile.h"
#include "base/FileMessages.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logdata.h"

namespace vantor {

namespace {

constexpr const char* kTagStart = " Stt";
constexpr const char* kTagEnd = " End";
constexpr const char* kTagSetup = " Ini";
constexpr const char* kTagRecords = " Rec";
constexpr int kReservedWords = 4;
constexpr int kHighestListingLayout = 11;

// Room for this many codes is made at a time when the file's size is not known.
constexpr std::size_t kMinimumGrowth = 0x10000;
// The code area is read in pieces of this many bytes (an even number).
constexpr std::size_t kCodeChunkBytes = 0x20000;

// Serves the bytes that were read past the end of the code area first, then the rest
// of the archive, so that the fields after the codes are read as if the code area had
// been read two bytes at a time.
class RemainderBuffer final : public std::streambuf {
public:
    RemainderBuffer(ArchiveReader& source, std::vector<char> ahead)
        : source_(source), ahead_(std::move(ahead)) {
        setg(ahead_.data(), ahead_.data(), ahead_.data() + ahead_.size());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t n = source_.readSome(piece_.data(), piece_.size());
        if (n == 0) return traits_type::eof();
        setg(piece_.data(), piece_.data(), piece_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    ArchiveReader& source_;
    std::vector<char> ahead_;
    std::array<char, 4096> piece_{};
};

// Where a load was when the archive failed, for the error text.
enum class Part { Unit, Header, Display, Notes, Alarms };

const std::string& partText(Part part) {
    switch (part) {
        case Part::Unit:
            return loadString(str::UnitRecordPart);
        case Part::Header:
            return loadString(str::HeaderPart);
        case Part::Display:
            return loadString(str::DisplaySettingsPart);
        case Part::Notes:
            return loadString(str::NoteListPart);
        case Part::Alarms:
            return loadString(str::AlarmListPart);
    }
    return loadString(str::WholeFilePart);
}

// Reads a document in the order it is stored. Archive errors outside the code area
// propagate; `part` says where the reader was.
class DocumentReader {
public:
    DocumentReader(Logdata& doc, ArchiveReader& archive, std::size_t expectedCodes,
                   std::string fileName = {})
        : doc_(doc),
          archive_(archive),
          expectedCodes_(expectedCodes),
          fileName_(std::move(fileName)) {}

    void read() {
        part = Part::Unit;
        doc_.ResetData();
        doc_.unit.Serialize(archive_, doc_.user());

        part = Part::Header;
        doc_.fileVersion = archive_.readWord();
        archive_.readString();
        const Time storedStart = archive_.readTime();
        archive_.readString();
        doc_.endTime = archive_.readTime();
        archive_.readString();
        doc_.unit.setupTime = archive_.readTime();
        archive_.readString();
        archive_.readWord();  // the low 16 bits of the count; the codes are counted again
        doc_.startTime = storedStart;

        std::vector<char> ahead;
        const bool complete = readCodes(ahead);
        if (!complete) {
            doc_.AppendCode(kEndOfData);
            doc_.user().message(withFileAndReason(loadString(str::CorruptedData), fileName_,
                                                  loadString(str::FileEndsEarly)));
            finish(storedStart, 0);
            return;
        }

        RemainderBuffer remainder(archive_, std::move(ahead));
        std::istream rest(&remainder);
        ArchiveReader tail(rest);

        part = Part::Display;
        const int layout = tail.readWord();
        doc_.display.showGrid = tail.readWord();
        const int width = tail.readWord();
        doc_.display.lineWidth = width == 0 ? 1 : width;
        doc_.fileKind = fileKindOfCode(tail.readWord());
        for (int i = 0; i < kReservedWords; ++i) tail.readWord();

        finish(storedStart, layout);

        part = Part::Notes;
        doc_.notes.Serialize(tail);
        part = Part::Alarms;
        if (doc_.fileVersion >= 2) {
            doc_.alarms.Serialize(tail);
        } else {
            rebuildAlarmsFromReadings(doc_);
        }
    }

    Part part = Part::Unit;
    bool outOfMemory = false;

private:
    // Appends the codes, high byte first, until EndOfData has been appended. False
    // when the file ends (or fails) first. Bytes read past EndOfData go to `ahead`.
    bool readCodes(std::vector<char>& ahead) {
        doc_.RewindFill();
        // The buffer grows in whole steps, so the last step may reach past the codes.
        const std::size_t room = expectedCodes_ + Logdata::kGrowCodes;
        if (expectedCodes_ > 0 && doc_.reserveCodes(room)) reservedEnd_ = room;
        std::vector<char> chunk(kCodeChunkBytes);
        std::size_t carried = 0;  // an odd byte left from the previous piece
        for (;;) {
            const std::size_t got =
                archive_.readSome(chunk.data() + carried, chunk.size() - carried);
            const std::size_t n = carried + got;
            const std::size_t codes = n / 2;
            makeRoom(codes);
            const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
            for (std::size_t i = 0; i < codes; ++i) {
                const auto code = static_cast<ReadingCode>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
                if (!doc_.AppendCode(code)) {
                    outOfMemory = true;
                    throw ArchiveError(ArchiveError::Kind::Damaged,
                                       loadString(str::InsufficientMemory));
                }
                if (code == kEndOfData) {
                    ahead.assign(chunk.begin() + static_cast<std::ptrdiff_t>(2 * i + 2),
                                 chunk.begin() + static_cast<std::ptrdiff_t>(n));
                    return true;
                }
            }
            if (got == 0) return false;
            carried = n % 2;
            if (carried != 0) chunk[0] = chunk[n - 1];
        }
    }

    // Makes room ahead in steps that double it, so that a stream of unknown length
    // costs a bounded number of copies.
    void makeRoom(std::size_t codes) {
        const std::size_t cursor = doc_.fillPosition();
        if (cursor + codes <= reservedEnd_) return;
        const std::size_t target =
            std::max({cursor + codes, 2 * reservedEnd_, kMinimumGrowth}) + Logdata::kGrowCodes;
        if (doc_.reserveCodes(target - cursor)) reservedEnd_ = target;
    }

    // Time base, listing layout and statistics from the stored values.
    void finish(Time storedStart, int layout) {
        doc_.RebuildTimeBase(storedStart, doc_.unit.interval, doc_.unit.interval);
        if (layout >= 1 && layout <= kHighestListingLayout) doc_.display.recordsPerLine = layout;
        doc_.ComputeStatistics();
    }

    Logdata& doc_;
    ArchiveReader& archive_;
    std::size_t expectedCodes_;
    std::string fileName_;         // the file read, for the messages; "" for a stream
    std::size_t reservedEnd_ = 0;  // room has been made up to this position
};

// The stored codes up to and including the first EndOfData, as ReadCode would give
// them from the start of the buffer.
std::span<const ReadingCode> codesToStore(std::span<const ReadingCode> stored) {
    const auto end = std::find(stored.begin(), stored.end(), kEndOfData);
    if (end == stored.end()) return stored;
    return stored.first(static_cast<std::size_t>(end - stored.begin()) + 1);
}

std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::uint16_t fileKindCode(const std::string& fileKind) {
    if (fileKind == "csv") return 1;
    if (fileKind == "txt") return 2;
    return 0;
}

std::string fileKindOfCode(std::uint16_t code) {
    switch (code) {
        case 1:
            return "csv";
        case 2:
            return "txt";
        default:
            return kDocumentExtension;
    }
}

void Logdata::Serialize(ArchiveWriter& archive) const {
    unit.Serialize(archive);
    archive.writeWord(kDocumentFileVersion);
    archive.writeString(kTagStart);
    archive.writeTime(startTime);
    archive.writeString(kTagEnd);
    archive.writeTime(endTime);
    archive.writeString(kTagSetup);
    archive.writeTime(unit.setupTime);
    archive.writeString(kTagRecords);
    archive.writeWord(static_cast<std::uint16_t>(recordCount & 0xFFFF));

    const auto codes = codesToStore(storedCodes());
    archive.writeWordsBigEndian(codes);
    if (codes.empty() || codes.back() != kEndOfData)
        archive.writeWordsBigEndian(std::array{kEndOfData});

    archive.writeWord(static_cast<std::uint16_t>(display.recordsPerLine));
    archive.writeWord(static_cast<std::uint16_t>(display.showGrid));
    archive.writeWord(static_cast<std::uint16_t>(display.lineWidth));
    archive.writeWord(fileKindCode(fileKind));
    for (int i = 0; i < kReservedWords; ++i) archive.writeWord(0);

    notes.Serialize(archive);
    alarms.Serialize(archive, clock().now());
}

void Logdata::Serialize(ArchiveReader& archive) {
    DocumentReader(*this, archive, 0).read();
}

bool loadDocument(Logdata& doc, std::istream& in, std::uintmax_t sizeHint, std::string& error,
                  const std::string& fileName) {
    ArchiveReader archive(in);
    const auto expected = sizeHint == 0 ? 0 : static_cast<std::size_t>(sizeHint / 2 + 1);
    DocumentReader reader(doc, archive, expected, fileName);
    try {
        reader.read();
    } catch (const ArchiveError& e) {
        if (reader.outOfMemory) {
            error = loadString(str::InsufficientMemory);
        } else if (e.kind() == ArchiveError::Kind::UnexpectedFormat) {
            error = loadString(str::UnexpectedFileFormat);
        } else {
            error = formatString(str::FileDamagedIn, {partText(reader.part)});
        }
        return false;
    }
    return true;
}

bool loadDocumentFile(Logdata& doc, const std::string& path, std::string& error) {
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    std::vector<char> streamBuffer(1 << 16);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(streamBuffer.data(), static_cast<std::streamsize>(streamBuffer.size()));
    if (sizeError) {
        error = sizeError.message();
        return false;
    }
    errno = 0;
    in.open(path, std::ios::binary);
    if (!in) {
        error = errno != 0 ? std::error_code(errno, std::generic_category()).message()
                           : loadString(str::FileCannotBeRead);
        return false;
    }
    if (!loadDocument(doc, in, size, error, path)) return false;
    doc.title = fileNameOf(path);
    return true;
}

bool saveDocumentFile(const Logdata& doc, const std::string& path) {
    const std::uintmax_t needed = doc.storedCodes().size() * 2 + 2048;
    return saveFileTellingUser(path, doc.user(), needed, [&](std::ostream& out) {
        ArchiveWriter archive(out);
        doc.Serialize(archive);
        return true;
    });
}

std::string exportDocumentFile(Logdata& doc, const std::string& chosenPath) {
    const std::string path = exportPathTellingUser(chosenPath, kDocumentExtension, doc.user());
    if (path.empty()) return {};
    rebuildAlarmsFromReadings(doc);
    doc.fileKind = kDocumentExtension;
    if (!saveDocumentFile(doc, path)) return {};
    doc.title = fileNameOf(path);
    doc.DataSaved();
    return path;
}

void rebuildAlarmsFromReadings(Logdata& doc) {
    doc.RebuildAlarms();
}

}  // namespace vantor
