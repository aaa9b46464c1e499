#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "emulators/CuImage.h"
#include "emulators/CuLiveOutput.h"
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
// Followed by "M" the write command takes a program: the unit erases its program
// memory (deaf for the erase time) before its first 0x11, takes the 256 blocks of
// the 32768-byte image the same way, ends with 06 FF after block 255 only, and then
// copies the program in, deaf for the copy time. A complete program becomes the
// unit's: the status header then shows image bytes 0 and 1 as the version and the
// 16-bit sum of the image as the program sum. A real unit left with half a program
// has none that runs; this one keeps its old program instead, so that a test can go
// on talking to it after a broken upload.
//
// The live-reporting frames ("C" on, "D" off) start and stop the stream of
// transmitter messages (CuLiveOutput). The transmitter test ("t" frames to the
// unit's code or a transmitter's, then the test counter five times) is answered with
// the counter as five decimal digits; the repeater test ("T" "T" and a repeater's
// code, high and low of its serial bytes b and c) with "R" "R", the code and the
// repeater's path, each bit-reversed. Codes of transmitters nobody hears get no
// answer.
class CollectionUnit final : public Device {
public:
    explicit CollectionUnit(const CuConfig& config, FaultPlan faults = {});

    void receive(std::span<const std::uint8_t> bytes, Micros now) override;
    void lineChanged(const LineState& line, Micros now) override;
    std::vector<std::uint8_t> takeOutput(Micros now) override;
    std::optional<Micros> nextOutputTime() const override;
    int baud() const override { return image_.config().baud; }
    std::optional<Micros> callTime() const override { return live_.callTime(); }
    void callUnanswered(Micros now) override { live_.callUnanswered(now); }

    const CuImage& image() const { return image_; }
    bool reporting() const { return live_.reporting(); }
    const CuLiveOutput& liveOutput() const { return live_; }
    // The last set-up image received whole; empty when none was.
    const std::vector<std::uint8_t>& setupImage() const { return setupImage_; }
    // The last program image received whole; empty when none was.
    const std::vector<std::uint8_t>& programImage() const { return programImage_; }
    static constexpr int kSetupBytes = 1024;
    static constexpr int kProgramBytes = 32768;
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
    enum class UploadKind { Setup, Program };
    // The program the unit runs, as its status header tells it.
    struct Program {
        int versionMajor = 0;
        int versionMinor = 0;
        std::uint16_t sum = 0;
    };

    void onByte(std::uint8_t b, Micros now);
    void onPayload(std::uint8_t b, Micros now);
    void onField(Micros now);
    void onCommand(std::uint8_t letter, std::optional<int> code, Micros now);
    void onConversation(std::uint8_t b, Micros now);
    void onAcknowledged(Micros now);
    void afterTexts(std::uint8_t b, Micros now);
    void startField(Field field, std::size_t length);
    void startUpload(UploadKind kind);
    void onUploadBlock(const std::vector<std::uint8_t>& f, Micros now);
    void completeUpload(Micros now);
    void dropUpload();
    void answerTest(const std::vector<std::uint8_t>& f, Micros now);
    void answerRepeaterTest(int code, Micros now);
    bool hears(int code) const;

    void answer(const std::vector<std::uint8_t>& payload, Micros now);
    void answerAfter(const std::vector<std::uint8_t>& payload, Micros now, Micros delay);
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
    CuLiveOutput live_;
    Program program_;
    Micros deafUntil_{0};  // erasing or copying its program
    bool dead_ = false;    // gone for good (a fault)

    UploadKind uploadKind_ = UploadKind::Setup;
    std::vector<std::uint8_t> pending_;  // the upload being received
    int uploadBlocks_ = 0;
    int uploadNext_ = 0;  // the upload block wanted next
    int uploadsStarted_ = 0;
    std::map<int, int> uploadsHeard_;  // upload block number -> times it came
    Micros lastHeard_{0};
    std::vector<std::uint8_t> setupImage_;
    std::vector<std::uint8_t> programImage_;

    int answers_ = 0;
    int statusDropped_ = 0;
    std::map<int, int> sends_;  // block number -> times sent
    std::set<int> repeated_;
};

}  // namespace vantor
