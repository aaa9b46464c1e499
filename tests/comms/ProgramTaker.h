#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "emulators/Device.h"
#include "emulators/LineOutput.h"

namespace vantor::test {

// A program file of `size` bytes: byte 0 is not part of the program, the image bytes
// count up from `seed` and stay clear of the bytes that frame a command (0x66, 0xAA,
// 0xFF), so a stand-in that hears every byte cannot take data for a command.
inline std::vector<std::uint8_t> programFile(std::size_t size, int seed) {
    std::vector<std::uint8_t> file(size);
    for (std::size_t i = 0; i < size; ++i)
        file[i] = static_cast<std::uint8_t>((static_cast<int>(i) * 7 + seed) % 0x60);
    return file;
}

// The image inside a program file of the right size.
inline std::vector<std::uint8_t> imageOf(const std::vector<std::uint8_t>& file) {
    return {file.begin() + 1, file.end()};
}

// An installation folder of its own for the running test, empty.
inline std::filesystem::path appDirectory() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      "vantor-cu-program" / t->test_suite_name() / t->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// What a ProgramTaker does wrong on purpose.
struct ProgramFaults {
    bool silentAfterStage = false;  // it never says it has erased its program
    std::uint8_t readyByte = 0x11;  // what it sends for "ready" (another byte: a bad answer)
    std::map<int, int> refuse;      // block -> how many times it is refused, however sound
    int earlyEndAt = -1;            // this block is answered with the end byte, once
    int deafAfter = -1;             // in the first upload it hears nothing after this many blocks
};

// A collection unit taking a new program, as far as the PC's side needs one. It
// answers the write command with "S" ("s" with `namesBlocks`), or leaves that to
// `inner` (a unit stand-in that hears everything too and answers the rest of the
// conversations). After "M" it erases (`eraseTime`), says it is ready (0x11) around
// the PC's start byte 0xAA, and takes the 256 blocks of 128 bytes, each behind a
// preamble: 06 06 for a block taken (and the block it wants next), 15 for one
// refused, 06 FF after the last. Only a whole program replaces the one it holds; a
// new write command drops an upload begun.
class ProgramTaker final : public Device {
public:
    static constexpr int kBlocks = 256;
    static constexpr int kBlockSize = 128;

    ProgramTaker(int code, int baud, ProgramFaults faults = {}, Device* inner = nullptr)
        : code_(code), baud_(baud), faults_(std::move(faults)), inner_(inner), output_(baud) {}

    void receive(std::span<const std::uint8_t> bytes, Micros now) override {
        if (inner_ != nullptr) inner_->receive(bytes, now);
        for (const std::uint8_t b : bytes) onByte(b, now);
    }
    void lineChanged(const LineState& line, Micros now) override {
        if (inner_ != nullptr) inner_->lineChanged(line, now);
    }
    std::vector<std::uint8_t> takeOutput(Micros now) override {
        std::vector<std::uint8_t> out = output_.take(now);
        if (inner_ != nullptr) {
            const std::vector<std::uint8_t> more = inner_->takeOutput(now);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    std::optional<Micros> nextOutputTime() const override {
        const std::optional<Micros> mine = output_.next();
        const std::optional<Micros> theirs = inner_ ? inner_->nextOutputTime() : std::nullopt;
        if (mine && theirs) return std::min(*mine, *theirs);
        return mine ? mine : theirs;
    }
    int baud() const override { return baud_; }

    bool namesBlocks = false;
    Micros eraseTime = Millis(1500);
    Micros answerDelay = Millis(5);

    std::vector<std::uint8_t> program;  // the last program taken whole
    std::vector<Micros> writeCommandsAt;
    std::vector<Micros> blocksAt;  // every block heard, taken or not
    int stages = 0;                // "M"s heard

private:
    enum class State { Idle, WantStage, WantStart, WantPreamble, InBlock, Deaf };

    void onByte(std::uint8_t b, Micros now) {
        tail_.push_back(b);
        if (tail_.size() > 8) tail_.erase(tail_.begin());
        const std::array<std::uint8_t, 8> write{'f',
                                                'f',
                                                'S',
                                                'S',
                                                'S',
                                                static_cast<std::uint8_t>(code_ >> 8),
                                                static_cast<std::uint8_t>(code_ & 0xFF),
                                                static_cast<std::uint8_t>(code_ & 0xFF)};
        if (endsWith(write)) {
            writeCommandsAt.push_back(now);
            pending_.clear();
            if (inner_ == nullptr)
                answer({static_cast<std::uint8_t>(namesBlocks ? 's' : 'S')}, now);
            state_ = State::WantStage;
            return;
        }
        switch (state_) {
            case State::WantStage:
                if (endsWith(std::array<std::uint8_t, 3>{0xAA, 0xAA, 'M'})) {
                    ++stages;
                    state_ = State::WantStart;
                    if (!faults_.silentAfterStage) answer({faults_.readyByte}, now + eraseTime);
                } else if (endsWith(std::array<std::uint8_t, 3>{0xAA, 0xAA, 'S'})) {
                    state_ = State::Idle;  // a set-up: the inner unit's business
                }
                break;
            case State::WantStart:
                if (endsWith(std::array<std::uint8_t, 3>{0xAA, 0xAA, 0xAA})) {
                    answer({faults_.readyByte}, now);
                    pending_.assign(kBlocks * kBlockSize, 0);
                    next_ = 0;
                    state_ = State::WantPreamble;
                }
                break;
            case State::WantPreamble:
                if (endsWith(std::array<std::uint8_t, 2>{0xAA, 0xAA})) {
                    block_.clear();
                    state_ = State::InBlock;
                }
                break;
            case State::InBlock:
                block_.push_back(b);
                if (block_.size() == kBlockSize + 2) onBlock(now);
                break;
            case State::Idle:
            case State::Deaf:
                break;
        }
    }

    void onBlock(Micros now) {
        blocksAt.push_back(now);
        state_ = State::WantPreamble;
        const int number = block_[0];
        int sum = number;
        for (int i = 1; i <= kBlockSize; ++i) sum += block_[static_cast<std::size_t>(i)];
        int& refusals = faults_.refuse[number];
        if (refusals > 0 || (sum & 0xFF) != block_.back() || number != next_) {
            if (refusals > 0) --refusals;
            reply({0x15}, now);
            return;
        }
        std::copy(block_.begin() + 1, block_.end() - 1,
                  pending_.begin() + static_cast<std::ptrdiff_t>(number) * kBlockSize);
        next_ = number + 1;
        if (faults_.deafAfter >= 0 && stages == 1 && next_ == faults_.deafAfter) {
            state_ = State::Deaf;
            return;
        }
        if (number == kBlocks - 1) {
            program = std::exchange(pending_, {});
            state_ = State::Idle;
            answer({0x06, 0xF0, 0xF0, 0xAA, 0xAA, 0xFF}, now);
        } else if (number == faults_.earlyEndAt) {
            faults_.earlyEndAt = -1;
            answer({0x06, 0xF0, 0xF0, 0xAA, 0xAA, 0xFF}, now);
        } else {
            reply({0x06, 0xF0, 0xF0, 0xAA, 0xAA, 0x06}, now);
        }
    }

    // An answer to a block, with the block wanted next when the unit names it.
    void reply(std::vector<std::uint8_t> bytes, Micros now) {
        if (namesBlocks) bytes.push_back(static_cast<std::uint8_t>(next_));
        answer(bytes, now);
    }

    void answer(const std::vector<std::uint8_t>& payload, Micros at) {
        std::vector<std::uint8_t> bytes{0xF0, 0xF0, 0xAA, 0xAA};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        output_.send(bytes, at + answerDelay);
    }

    template <std::size_t N>
    bool endsWith(const std::array<std::uint8_t, N>& pattern) const {
        return tail_.size() >= N && std::equal(pattern.begin(), pattern.end(), tail_.end() - N);
    }

    int code_;
    int baud_;
    ProgramFaults faults_;
    Device* inner_;
    LineOutput output_;
    State state_ = State::Idle;
    std::vector<std::uint8_t> tail_;
    std::vector<std::uint8_t> block_;
    std::vector<std::uint8_t> pending_;
    int next_ = 0;
};

}  // namespace vantor::test
