// An older recorder file imported as the open command does, once as an XC file (one
// byte a reading) and once as an XA file (two bytes a code). Whether it imports or
// ends early, the document must be a whole recording afterwards: its cursor walks
// every record and channel, and it saves.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecorderImport.h"

namespace {

constexpr vantor::Time kNow = 1'700'000'000;

// One EndOfData, at the end of the stored codes, and no more records counted than
// they hold.
void checkWhole(const vantor::Logdata& doc) {
    const auto codes = doc.storedCodes();
    if (codes.empty() || codes.back() != vantor::kEndOfData) std::abort();
    if (std::count(codes.begin(), codes.end(), vantor::kEndOfData) != 1) std::abort();
    const auto channels = static_cast<std::size_t>(doc.channelCount());
    if (static_cast<std::size_t>(doc.recordCount) * channels > codes.size() - 1) std::abort();
}

void importAs(vantor::UnitType unitType, const std::string& bytes) {
    using namespace vantor;
    const FixedClock clock(kNow);
    SilentUser user;
    Logdata doc(clock, user);
    doc.unit.unitType = unitType;
    std::istringstream in(bytes);
    ArchiveReader archive(in);
    try {
        ImportRecorderFile(doc, archive);
    } catch (const ArchiveError&) {
        // Ended early: what was read stays, as a whole recording.
    }
    checkWhole(doc);

    RecordCursor cursor(doc);
    do {
        for (std::size_t i = 0; i < doc.unit.size(); ++i) cursor.CurrentValue(doc.unit.at(i));
    } while (cursor.Advance(1) == 1);

    std::ostringstream out;
    ArchiveWriter writer(out);
    doc.Serialize(writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    importAs(vantor::UnitType::XC, bytes);
    importAs(vantor::UnitType::CollectionUnit, bytes);
    return 0;
}
