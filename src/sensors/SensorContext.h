#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace vantor {

// Which radio messages are accepted by their repeat path (the "Repeaters" choice of
// the Operational Mode).
enum class RepeaterFilter : int {
    AllRepeatsAndOriginal = 0,
    FirstRepeatOnly = 1,
    RepeatsOnly = 2,
    OriginalOnly = 3,
};

// Counts of decoded messages, kept for diagnostics only.
struct DecodeCounters {
    std::atomic<unsigned> oldStyle{0};
    std::atomic<unsigned> newStyle{0};
    std::atomic<unsigned> oldStyleKind2{0};
    std::atomic<unsigned> newStyleKind2{0};
};

inline constexpr std::size_t kColourChannels = 32;
inline constexpr std::uint32_t kColourUnassigned = 0xFF000000u;

// The built-in channel colours: sixteen, used for channels 1..16 and again 17..32,
// each red | green << 8 | blue << 16.
std::array<std::uint32_t, kColourChannels> defaultChannelColours();

// Program-wide values that change how channels are decoded, named and coloured. They
// belong to the running program, not to a document: the Operational Mode (not
// saved, standard at start), the colour table from the settings, and the busy flag
// that a live append holds while it writes a record.
struct SensorContext {
    int testMode = 0;
    RepeaterFilter repeaterFilter = RepeaterFilter::AllRepeatsAndOriginal;
    std::array<std::uint32_t, kColourChannels> channelColours = defaultChannelColours();
    std::atomic<bool> liveAppendBusy{false};
    DecodeCounters counters;

    // Back to the state of a fresh program run.
    void reset();
};

SensorContext& sensorContext();

// Holds the live-append busy flag for its lifetime.
class LiveAppendGuard {
public:
    LiveAppendGuard() { sensorContext().liveAppendBusy = true; }
    ~LiveAppendGuard() { sensorContext().liveAppendBusy = false; }
    LiveAppendGuard(const LiveAppendGuard&) = delete;
    LiveAppendGuard& operator=(const LiveAppendGuard&) = delete;
};

}  // namespace vantor
