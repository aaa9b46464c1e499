#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "emulators/CuImage.h"
#include "emulators/Device.h"
#include "emulators/FaultPlan.h"
#include "emulators/LineOutput.h"

namespace vantor {

// A collection unit on its serial line: it wakes on the PC's preamble, answers the
// identify frame with its code and serves the read conversation (status header,
// settings block, text blocks, data blocks) from a CuImage, each answer a few
// milliseconds after the request and behind its sync pattern F0 F0 AA AA.
//
// What the unit hears is taken apart in three layers:
//  1. Fields of known length (the CU code after a command, the record count after
//     "r") are taken byte by byte, whatever their values.
//  2. Otherwise a preamble filter: asleep, the unit ignores everything until a
//     0xFF starts a preamble; a run of 0xFF, 0x00 and 0xE0 closed by 0xAA 0xAA wakes
//     it; any other byte inside the run breaks it off. Awake, every byte is payload
//     until the next 0xFF starts a new preamble, so the acknowledgement and the byte
//     that may follow it ("06 11", "06 00") are both payload, and the 0xAA sent
//     after a preamble is payload too.
//  3. Payload: frames ("f" "f" and a repeated letter, "P" "P", "T" "T") are found
//     in any state and a command frame for this unit starts its conversation anew;
//     frames for another code end the unit's conversation without an answer. Other
//     bytes (0x06, 0x15, 0x11, 0x00, "R", "r") drive the conversation.
//
// The write command ("S" frames) followed by "S" takes a set-up: the unit answers
// "S" (or "s" when it reports the block it wants), announces it is ready (0x11)
// twice, around the PC's 0xAA, and then takes the 128-byte blocks of the 1024-byte
// image, each behind a preamble, answering 06 06 (and the block it wants next), 15
// for a bad block, and 06 FF after the last one. Only a complete image replaces the
// set-up held: an upload the unit hears nothing of for a second, or one a new
// command interrupts, is dropped.
//
// The program upload ("M"), the live-reporting frames ("C", "D") and the test frames
// ("t", "T") are recognised, their fields taken, and answered with nothing yet.
class CollectionUnit final : public Device {
public:
    explicit CollectionUnit(const CuConfig& config, FaultPlan faults = {});

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override;
    int baud() const override { return image_.config().baud; }

    const CuImage& image() const { return image_; }
    bool reporting() const { return reporting_; }
    // The last set-up image received whole; empty when none was.
    const std::vector<std::uint8_t>& setupImage() const { return setupImage_; }
    static constexpr int kSetupBytes = 1024;
    static constexpr int kUploadBlockSize = 128;

    static constexpr std::array<std::uint8_t, 4> kSync{0xF0, 0xF0, 0xAA, 0xAA};

private:
    enum class Wake { Asleep, Preamble, Awake };
    enum class Frame { None, F1, F2, Letters, P1, T1 };
    enum class Field { None, Code, Count, TestBytes, RepeaterCode, UploadBlock };
    enum class Conversation {
        Idle,
        ReadAnswered,
        WantStatus,
        StatusSent,
        Blocks,
        AfterTexts,
        WriteAnswered,
        WantStart,
        Upload
    };

    void onByte(std::uint8_t b, Micros now);
    void onPayload(std::uint8_t b, Micros now);
    void onField(Micros now);
    void onCommand(std::uint8_t letter, bool forMe, Micros now);
    void onConversation(std::uint8_t b, Micros now);
    void onAcknowledged(Micros now);
    void afterTexts(std::uint8_t b, Micros now);
    void startField(Field field, std::size_t length);
    void onUploadBlock(const std::vector<std::uint8_t>& f, Micros now);
    void dropUpload();

    void answer(const std::vector<std::uint8_t>& payload, Micros now);
    void sendBlock(int number, Micros now);
    void sendStatus(Micros now);
    std::vector<std::uint8_t> statusHeader(Micros now) const;
    int lastBlock() const { return CuImage::kSettingsBlocks + dataBlocks_; }

    CuImage image_;
    FaultPlan faults_;
    LineOutput output_;
    int lineBaud_ = 0;

    Wake wake_ = Wake::Asleep;
    int wakeAAs_ = 0;
    Frame frame_ = Frame::None;
    std::uint8_t letter_ = 0;
    int letterCount_ = 0;
    Field field_ = Field::None;
    std::size_t fieldLength_ = 0;
    std::vector<std::uint8_t> fieldBytes_;

    Conversation conversation_ = Conversation::Idle;
    int block_ = 0;      // the block last sent
    int dataStart_ = 0;  // positions of this read
    int dataEnd_ = 0;
    int dataBlocks_ = 0;
    int partialCount_ = -1;    // "r": records asked for; -1 for "R"
    int heldAfterTexts_ = -1;  // 0x00 / 0x11 that came while block 4 was being repeated
    bool reporting_ = false;

    std::vector<std::uint8_t> pendingSetup_;  // the upload being received
    int uploadNext_ = 0;                      // the upload block wanted next
    int uploadsStarted_ = 0;
    std::map<int, int> uploadsHeard_;  // upload block number -> times it came
    Micros lastHeard_{0};
    std::vector<std::uint8_t> setupImage_;

    int answers_ = 0;
    int statusDropped_ = 0;
    std::map<int, int> sends_;  // block number -> times sent
    std::set<int> repeated_;
};

}  // namespace vantor
