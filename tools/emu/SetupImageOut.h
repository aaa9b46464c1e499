#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulators/CollectionUnit.h"

namespace vantor {

// The device in front of the line (the unit itself, or the modem before it), passed
// through unchanged; whenever the unit has taken a set-up image whole that differs
// from the one last written, the image is written to a file, atomically, so that
// whoever looks from outside sees what the unit was set up with, never half of it.
// An upload the unit dropped leaves the file as it was.
class SetupImageOut final : public Device {
public:
    SetupImageOut(Device& front, const CollectionUnit& unit, std::string path);

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override { return front_.nextOutputTime(); }
    int baud() const override { return front_.baud(); }
    std::optional<Micros> callTime() const override { return front_.callTime(); }
    void callUnanswered(Micros now) override { front_.callUnanswered(now); }

private:
    void writeIfNew();

    Device& front_;
    const CollectionUnit& unit_;
    std::string path_;
    std::vector<std::uint8_t> written_;
};

}  // namespace vantor
