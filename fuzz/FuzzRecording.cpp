// A recording file (.vtd) loaded as the program opens one, its cursor walked over every
// record and channel, and saved.
//
// With VANTOR_FUZZ_ROUND_TRIP set in the environment it also checks that what a loaded
// document saves loads whole again (no "corrupted data"), and that after that one round
// saving and loading changes nothing.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "archive/ArchiveWriter.h"
#include "base/Clock.h"
#include "base/User.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"

namespace {

constexpr vantor::Time kNow = 1'700'000'000;

std::string saved(vantor::Logdata& doc) {
    std::ostringstream out;
    vantor::ArchiveWriter archive(out);
    doc.Serialize(archive);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    const FixedClock clock(kNow);
    SilentUser user;
    std::string error;

    Logdata doc(clock, user);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!loadDocument(doc, in, size, error)) return 0;

    // The cursor walks every record and reads every channel.
    RecordCursor cursor(doc);
    do {
        for (std::size_t i = 0; i < doc.unit.size(); ++i) cursor.CurrentValue(doc.unit.at(i));
    } while (cursor.Advance(1) == 1);

    const std::string first = saved(doc);
    static const bool roundTrip = std::getenv("VANTOR_FUZZ_ROUND_TRIP") != nullptr;
    if (!roundTrip) return 0;

    RecordingUser told;
    Logdata second(clock, told);
    std::istringstream firstIn(first);
    if (!loadDocument(second, firstIn, first.size(), error)) std::abort();
    for (const std::string& m : told.messages) {
        if (m == "corrupted data") std::abort();
    }
    const std::string again = saved(second);
    Logdata third(clock, user);
    std::istringstream againIn(again);
    if (!loadDocument(third, againIn, again.size(), error)) std::abort();
    if (saved(third) != again) std::abort();
    return 0;
}
