/*
 * Builds the default 32-entry channel colour table and resets the program-wide SensorContext to
 * its start state. sensorContext returns one function-local static instance, created on the first
 * call.
 */
#include "sensors/SensorContext.h"

namespace vantor {

std::array<std::uint32_t, kColourChannels> defaultChannelColours() {
    // Sixteen red, green and blue triples, repeated over the 32 channels.
    constexpr std::array<std::array<std::uint32_t, 3>, 16> rgb = {{
        {1, 1, 1},      {4, 91, 0},    {236, 0, 0},    {255, 128, 0},
        {228, 192, 20}, {12, 169, 32}, {17, 28, 238},  {128, 0, 255},
        {126, 126, 126}, {255, 145, 145}, {55, 205, 249}, {4, 234, 44},
        {255, 64, 159}, {220, 14, 243}, {82, 160, 165}, {149, 113, 47},
    }};
    std::array<std::uint32_t, kColourChannels> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Index i % 16 makes entry 16 repeat entry 0, entry 17 repeat entry 1, and so on.
        const auto& c = rgb[i % rgb.size()];
        // Red goes in the low byte, so {4, 91, 0} gives 4 | 91 << 8 = 0x5B04.
        colours[i] = c[0] | (c[1] << 8) | (c[2] << 16);
    }
    return colours;
}

void SensorContext::reset() {
    // Each field is assigned on its own because the atomic members make SensorContext neither
    // copyable nor assignable as a whole.
    testMode = 0;
    repeaterFilter = RepeaterFilter::AllRepeatsAndOriginal;
    channelColours = defaultChannelColours();
    liveAppendBusy = false;
    counters.oldStyle = 0;
    counters.newStyle = 0;
    counters.oldStyleKind2 = 0;
    counters.newStyleKind2 = 0;
}

SensorContext& sensorContext() {
    static SensorContext context;
    return context;
}

}  // namespace vantor
