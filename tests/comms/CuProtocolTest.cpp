/*
 * Checks CuProtocol against a scripted unit. It covers how ReceiveBlock answers, retries and
 * labels blocks, what ReadStatusHeader checks and fills in, how commands are framed, how SendBlock
 * follows the unit's answers during an upload, how VariableOffset maps variables, and the unit's
 * block counts. Each test scripts a ScriptedDevice with replies triggered by what it hears, wraps
 * it in a TestComm and opens the link. It then inspects what the device heard, flushing first,
 * along with the view's status item and progress. Helpers build the unit's frames with checksums
 * made as the low byte of a number or length plus the sum of the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "comms/ByteRuns.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "comms/ScriptedDevice.h"
#include "comms/TestComm.h"
#include "comms/cu/CuProtocol.h"
#include "sensors/Sensor.h"

namespace vantor {
namespace {

using test::Bytes;
using test::countOf;
using test::join;
using test::kSync;
using test::ScriptedDevice;
using test::TestComm;

// Every command frame is expected to begin with these bytes, which are compared whole against what
// the unit heard.
const Bytes kPreamble = {0xFF, 0xFF, 0x00, 0x00, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xAA, 0xAA};
// askForData follows the preamble, which ends in 0xAA 0xAA, with the byte 0x11, so the unit hears
// exactly this sequence and the first scripted reply is keyed on it.
const Bytes kAskedForData = {0xAA, 0xAA, 0x11};
// The tests count how often the unit heard this refusal and the acceptance below; a ReceiveBlock
// that returns Ok leaves exactly one acceptance.
const Bytes kRefused = {0xAA, 0xAA, 0x15};
const Bytes kAccepted = {0xAA, 0xAA, 0x06};

// Fills kBlockSize bytes that differ by block number, so data from the wrong block fails the
// buffer comparison; block 1 starts 31, 38, 45.
Bytes blockData(int number) {
    Bytes data(CuProtocol::kBlockSize);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(number * 31 + static_cast<int>(i) * 7);
    return data;
}

// Adds the bytes to `start` as an int without wrapping; callers cut the result to its low byte
// when they store it as a checksum.
int sumOf(const Bytes& bytes, int start) {
    for (const std::uint8_t b : bytes) start += b;
    return start;
}

// A unit's block as it comes after the sync pattern: 0x02, N, the data, N + sum.
Bytes cuBlock(int number, int checksumError = 0) {
    // A nonzero checksumError is added to the true checksum byte, so 1 gives a block whose data
    // arrives whole but whose last byte is one too high.
    const Bytes data = blockData(number);
    Bytes block = join({kSync, {0x02, static_cast<std::uint8_t>(number)}, data});
    block.push_back(static_cast<std::uint8_t>(sumOf(data, number) + checksumError));
    return block;
}

// The unit answers the request for data with the first reply and each refusal with
// the next one; an empty reply is silence.
void script(ScriptedDevice& cu, const std::vector<Bytes>& replies) {
    // The first reply is triggered by the request for data and each later one by a refusal, 5 ms
    // after the trigger; the final 1 lets each trigger be answered once, so replies come in order.
    for (std::size_t i = 0; i < replies.size(); ++i)
        cu.on(i == 0 ? kAskedForData : kRefused, replies[i], Millis(5), 1);
}

// Leaves the protocol where ReceiveBlock expects it: the link is open, the unit code is 0x1234,
// and the request has gone out. ASSERT_EQ only returns from this helper, so a failed open still
// lets the calling test run on.
void askForData(TestComm& comm) {
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    comm.unit.serialNumber = 0x1234;
    SendPreamble(comm.session);
    comm.session.PutByte(0x11);
}

// --- ReceiveBlock ----------------------------------------------------------------

struct ReceiveCase {
    std::string name;
    // The block number passed to ReceiveBlock; the unit may send a different one.
    int wanted;
    std::vector<Bytes> replies;
    // The result ReceiveBlock must return; only Ok also checks the number and the buffer.
    CommResult result;
    int number;          // the block received, when it was
    std::string status;  // item 253 afterwards
    // How many refusals the unit must have heard in all.
    std::size_t refusals;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds a reply list of n identical replies, for the twenty-attempt cases.
std::vector<Bytes> times(int n, const Bytes& reply) {
    return std::vector<Bytes>(n, reply);
}

// Appends a different final reply, so the result on the twentieth attempt can be checked on its
// own.
std::vector<Bytes> then(std::vector<Bytes> first, const Bytes& last) {
    first.push_back(last);
    return first;
}

// The status reads as the label of the latest acceptable block start followed by one mark for each
// failed attempt, in order. A '.' marks silence, a wrong start byte, or a number that is zero, too
// high or above the one wanted; a ':' marks a bad checksum. After 20 failed attempts the result is
// NoResponse if the last attempt was silent and DataBlock if it brought something invalid, and
// every failed attempt has been refused.
std::vector<ReceiveCase> receiveCases() {
    const Bytes silence;
    const Bytes wrongStart = join({kSync, {0x03}});
    const Bytes numberZero = join({kSync, {0x02, 0x00}});
    const Bytes numberTooHigh = join({kSync, {0x02, 134}});  // highest is 4 + 129
    return {
        {"good block", 1, {cuBlock(1)}, CommResult::Ok, 1, "Data 1", 0},
        {"bad checksum refused then accepted",
         1,
         {cuBlock(1, 1), cuBlock(1)},
         CommResult::Ok,
         1,
         "Data 1:",
         1},
        {"failed starts marked with dots",
         1,
         {silence, wrongStart, numberZero, numberTooHigh, cuBlock(1)},
         CommResult::Ok,
         1,
         "Data 1....",
         4},
        {"lower number acknowledged and returned", 3, {cuBlock(2)}, CommResult::Ok, 2, "Data 2", 0},
        {"higher number refused", 5, {cuBlock(6), cuBlock(5)}, CommResult::Ok, 5, "Record 0.", 1},
        {"twenty silent attempts", 1, {}, CommResult::NoResponse, 0, std::string(20, '.'), 20},
        {"twenty bad checksums", 1, times(20, cuBlock(1, 1)), CommResult::DataBlock, 0,
         "Data 1" + std::string(20, ':'), 20},
        {"last attempt silent", 1, then(times(19, cuBlock(1, 1)), silence), CommResult::NoResponse,
         0, "Data 1" + std::string(19, ':') + ".", 20},
        {"last attempt a bad number", 1, then(times(19, silence), numberTooHigh),
         CommResult::DataBlock, 0, std::string(20, '.'), 20},
    };
}

class ReceiveBlockTest : public ::testing::TestWithParam<ReceiveCase> {};

// Every case runs in a fresh device and TestComm, so refusal counts and status text start empty.
TEST_P(ReceiveBlockTest, AnswersRetriesAndResult) {
    const ReceiveCase& c = GetParam();
    ScriptedDevice cu;
    script(cu, c.replies);
    TestComm comm(cu);
    askForData(comm);

    CuProtocol::Block buffer{};
    const BlockResult got = comm.protocol.ReceiveBlock(c.wanted, buffer);
    EXPECT_EQ(got.result, c.result);
    // Bytes the PC queued reach the device only after Flush, so the counts below would miss the
    // final answer without it.
    comm.session.Flush();

    EXPECT_EQ(comm.view.item(kItemStatus), c.status);
    EXPECT_EQ(countOf(cu.received, kRefused), c.refusals);
    const bool accepted = c.result == CommResult::Ok;
    EXPECT_EQ(countOf(cu.received, kAccepted), accepted ? 1u : 0u);
    if (accepted) {
        EXPECT_EQ(got.number, c.number);
        const Bytes expected = blockData(c.number);
        // The buffer is compared with the data of the number returned, which is 2 in the case
        // where 3 was wanted.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
    }
}

// gtest allows only letters, digits and underscores in parameter names, so spaces are replaced.
INSTANTIATE_TEST_SUITE_P(Blocks, ReceiveBlockTest, ::testing::ValuesIn(receiveCases()),
                         [](const auto& testInfo) {
                             std::string n = testInfo.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// A byte lost on the way leaves the block one short; a checksum that happens to fit
// the 255 bytes that came must not let it through.
TEST(ReceiveBlock, RefusesABlockWithAByteMissingWhateverItsChecksum) {
    ScriptedDevice cu;
    const Bytes data = blockData(1);
    // Drops the final data byte, so the checksum computed below fits the 255 bytes actually sent.
    const Bytes shortData(data.begin(), data.end() - 1);
    // After the refusal the unit sends block 1 whole, which must be accepted.
    cu.on(kRefused, cuBlock(1), Millis(5), 1);
    TestComm comm(cu);
    askForData(comm);
    comm.session.Flush();

    // 255 bytes, then the sum of those bytes after a pause longer than a byte's wait.
    const Micros start = comm.now() + Millis(5);
    // Sends the start pattern, the header for block 1 and the 255 data bytes, with nothing after
    // them for now.
    cu.sendAt(start, join({kSync, {0x02, 0x01}, shortData}));
    // 261 byte times after the start lets the short frame finish, and the extra 150 ms exceeds the
    // wait for one byte. ReceiveBlock must therefore give up one byte short instead of reading the
    // late sum as the 256th data byte.
    cu.sendAt(start + cu.byteTime() * 261 + Millis(150),
              {static_cast<std::uint8_t>(sumOf(shortData, 1))});

    CuProtocol::Block buffer{};
    // The short frame costs one ':' and one refusal, and then the full block arrives and is
    // accepted.
    EXPECT_EQ(comm.protocol.ReceiveBlock(1, buffer), (BlockResult{CommResult::Ok, 1}));
    comm.session.Flush();
    EXPECT_EQ(countOf(cu.received, kRefused), 1u);
    EXPECT_EQ(comm.view.item(kItemStatus), "Data 1:");
    EXPECT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
}

TEST(ReceiveBlock, CancelAbandonsTheConnection) {
    ScriptedDevice cu;  // never answers
    TestComm comm(cu);
    askForData(comm);
    // The device never answers, so only cancelling can end the call before its 20 attempts. The
    // refusal count staying below 20 shows that cancelling is checked while waiting.
    comm.view.cancelAtPoll = 40;
    CuProtocol::Block buffer{};
    EXPECT_EQ(comm.protocol.ReceiveBlock(1, buffer).result, CommResult::ConnectionAbandoned);
    EXPECT_LT(countOf(cu.received, kRefused), 20u);
}

struct LabelCase {
    CuModel cuModel;
    int channels;
    int number;
    std::string label;
};

TEST(ReceiveBlock, ShowsTheRecordOrSettingsBlockBeingRead) {
    const LabelCase cases[] = {
        {CuModel::Standard, 0, 3, "Data 3"},
        {CuModel::Standard, 0, 6, "Record 256"},
        {CuModel::Standard, 3, 7, "Record 170"},  // 2 blocks of 256 bytes over 3 channels
        {CuModel::Series100, 3, 7, "Record 85"},  // two bytes a reading on the 100-series unit
    };
    // Each case gets a fresh unit, because the model and the channel list change the label.
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedDevice cu;
        script(cu, {cuBlock(c.number)});
        TestComm comm(cu);
        comm.unit.cuModel = c.cuModel;
        // Adds the number of channels the case calls for, each sensor with its own id, since the
        // record label depends on the channel count.
        for (int i = 0; i < c.channels; ++i)
            comm.unit.AddChannel(
                std::make_unique<Sensor>(&comm.unit, i, 0x01020300u + static_cast<std::uint32_t>(i),
                                         SensorType::InternalMinus40, 0, 0, 0));
        askForData(comm);
        CuProtocol::Block buffer{};
        EXPECT_EQ(comm.protocol.ReceiveBlock(c.number, buffer),
                  (BlockResult{CommResult::Ok, c.number}));
        EXPECT_EQ(comm.view.item(kItemStatus), c.label);
    }
}

// The time the unit heard the PC's answer (0x06 or 0x15) to its first reply.
Micros answerTime(const Bytes& reply, bool onCuPort, std::uint8_t answer) {
    ScriptedDevice cu;
    script(cu, {reply});
    TestComm comm(cu);
    // Port 2 is a port other than the unit's own, and the time measured there is the baseline the
    // delay is compared with.
    if (!onCuPort) comm.settings.overridePort = 2;
    askForData(comm);
    comm.view.cancelAtPoll = 0;
    CuProtocol::Block buffer{};
    comm.protocol.ReceiveBlock(1, buffer);
    comm.session.Flush();
    const Bytes pattern = {0xAA, 0xAA, answer};
    const auto at =
        std::search(cu.received.begin(), cu.received.end(), pattern.begin(), pattern.end());
    // -1 marks an answer that was never heard; the caller asserts that the baseline found one.
    if (at == cu.received.end()) return Micros(-1);
    // The pattern is two sync bytes and then the answer, so +2 indexes the answer byte, and its
    // receipt time is returned.
    return cu.receivedAt[static_cast<std::size_t>(at - cu.received.begin()) + 2];
}

// In every case the answer on the unit's port must come delayMs later than on the other port,
// within 1.5 ms. The delays differ for an accepted block, a full block with a bad sum, and an
// attempt with no valid block start.
TEST(ReceiveBlock, WaitsBeforeAnsweringOnlyOnTheCuPort) {
    struct Case {
        const char* name;
        Bytes reply;
        std::uint8_t answer;
        int delayMs;
    } cases[] = {
        {"accepted block", cuBlock(1), 0x06, 50},
        {"full block with a bad sum", cuBlock(1, 1), 0x15, 99},
        {"no block start", join({kSync, {0x03}}), 0x15, 356},
        {"no answer at all", {}, 0x15, 356},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Micros cuPort = answerTime(c.reply, true, c.answer);
        const Micros otherPort = answerTime(c.reply, false, c.answer);
        // A missing answer on the baseline port would make the difference meaningless, so the case
        // stops there.
        ASSERT_GE(otherPort.count(), 0);
        // The difference is converted from microseconds to milliseconds before it is compared with
        // delayMs.
        EXPECT_NEAR(static_cast<double>((cuPort - otherPort).count()) / 1000.0, c.delayMs, 1.5);
    }
}

// --- ReadStatusHeader --------------------------------------------------------------

const Bytes kStatusBytes = {3, 7, 0x01, 0x20, 0x34, 0x56, 24, 5, 17, 13, 45, 30, 0xAB, 0xCD, 0x7F};

// 0, L, the L-1 status bytes, L + their sum (`withLength` false leaves L out of it).
Bytes statusHeader(const Bytes& status, bool withLength = true, std::uint8_t first = 0) {
    // The length byte counts itself, so the 15 bytes of kStatusBytes give L = 16.
    const int length = static_cast<int>(status.size()) + 1;
    Bytes header = join({kSync, {first, static_cast<std::uint8_t>(length)}, status});
    // The checksum byte is L plus the sum of the status bytes, cut to a byte, or the sum alone
    // when withLength is false; the alone form must be rejected.
    header.push_back(static_cast<std::uint8_t>(sumOf(status, withLength ? length : 0)));
    return header;
}

struct StatusCase {
    std::string name;
    Bytes reply;
    int delayMs;
    // Passed to ReadStatusHeader; only a partial read accepts an answer 1000 ms late.
    bool partialRead;
    CommResult expected;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadStatusHeaderTest : public ::testing::TestWithParam<StatusCase> {};

// ReadStatusHeader sends the 0x11 itself, so the device answers a bare 0x11 without any preamble
// from askForData.
TEST_P(ReadStatusHeaderTest, ChecksTheHeader) {
    const StatusCase& c = GetParam();
    ScriptedDevice cu;
    cu.on({0x11}, c.reply, Millis(c.delayMs), 1);
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    EXPECT_EQ(comm.protocol.ReadStatusHeader(c.partialRead), c.expected);
}

// Adds three bytes beyond the known fields; they must still pass the length and sum checks and be
// kept in `bytes`.
Bytes longerStatus() {
    Bytes s = kStatusBytes;
    s.insert(s.end(), {9, 8, 7});
    return s;
}

// A wrong sum and a header too short for the fields give BadResponse. A nonzero first byte is
// treated like silence and gives NoResponse. A late answer counts only for a partial read.
INSTANTIATE_TEST_SUITE_P(
    Status, ReadStatusHeaderTest,
    ::testing::Values(
        StatusCase{"good", statusHeader(kStatusBytes), 5, false, CommResult::Ok},
        StatusCase{"further_bytes_counted", statusHeader(longerStatus()), 5, false, CommResult::Ok},
        StatusCase{"sum_without_the_length_byte", statusHeader(kStatusBytes, false), 5, false,
                   CommResult::BadResponse},
        StatusCase{"first_byte_not_zero", statusHeader(kStatusBytes, true, 1), 5, false,
                   CommResult::NoResponse},
        StatusCase{"silence", {}, 5, false, CommResult::NoResponse},
        StatusCase{"too_short_for_the_fields", statusHeader({3, 7, 1, 0}), 5, false,
                   CommResult::BadResponse},
        StatusCase{"late_answer", statusHeader(kStatusBytes), 1000, false, CommResult::NoResponse},
        StatusCase{"late_answer_to_a_partial_read", statusHeader(kStatusBytes), 1000, true,
                   CommResult::Ok}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Traced through the parsing: bytes 0 and 1 are the version, bytes 2–3 and 4–5 are big-endian
// addresses (0x01,0x20 → 0x0120), bytes 6–11 are the clock, bytes 12–13 are the program sum and
// byte 14 is the model.
TEST(ReadStatusHeader, FillsTheStatus) {
    ScriptedDevice cu;
    cu.on({0x11}, statusHeader(longerStatus()), Millis(5), 1);
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    ASSERT_EQ(comm.protocol.ReadStatusHeader(), CommResult::Ok);
    const CuStatus& s = comm.protocol.status;
    EXPECT_EQ(s.versionMajor, 3);
    EXPECT_EQ(s.versionMinor, 7);
    EXPECT_EQ(s.dataStart, 0x0120);
    EXPECT_EQ(s.dataEnd, 0x3456);
    EXPECT_EQ(s.clock, (std::array<int, 6>{24, 5, 17, 13, 45, 30}));
    EXPECT_EQ(s.programSum, 0xABCD);
    EXPECT_EQ(s.model, 0x7F);
    EXPECT_EQ(s.bytes, longerStatus());
    // ReadStatusHeader asks once; a retry would show up here.
    EXPECT_EQ(countOf(cu.received, {0x11}), 1u);
}

// --- command frames -----------------------------------------------------------------

TEST(SendCommand, FramesTheLetterWithTheCuCode) {
    // After the preamble comes 0x66 twice, then the letter `repeat` times, then the unit code's
    // high byte, its low byte and the low byte once more.
    const struct {
        char letter;
        int repeat;
        Bytes body;
    } cases[] = {
        {'R', 2, {0x66, 0x66, 'R', 'R', 0x12, 0x34, 0x34}},
        {'S', 3, {0x66, 0x66, 'S', 'S', 'S', 0x12, 0x34, 0x34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        ScriptedDevice cu;
        TestComm comm(cu);
        ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
        comm.unit.serialNumber = 0x1234;
        comm.protocol.SendCommand(c.letter, c.repeat);
        comm.session.Flush();
        EXPECT_EQ(cu.received, join({kPreamble, c.body}));
    }
}

// --- SendBlock ------------------------------------------------------------------------

constexpr int kUploadBlocks = 8;

// Eight upload blocks whose bytes depend on their position, so every block's frame differs and
// framesHeard can tell which one the unit received.
Bytes uploadImage() {
    Bytes image(kUploadBlocks * CuProtocol::kUploadBlockSize);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 13 + i / 128);
    return image;
}

// What the PC sends for block n: n, 128 bytes, n + sum.
Bytes uploadFrame(const Bytes& image, int n) {
    // Block n starts at n * kUploadBlockSize in the image; the frame's last byte is n plus the sum
    // of the data, cut to a byte.
    const auto from = image.begin() + n * CuProtocol::kUploadBlockSize;
    Bytes frame{static_cast<std::uint8_t>(n)};
    frame.insert(frame.end(), from, from + CuProtocol::kUploadBlockSize);
    frame.push_back(
        static_cast<std::uint8_t>(sumOf({from, from + CuProtocol::kUploadBlockSize}, n)));
    return frame;
}

// The block numbers of the frames the unit heard, in order.
std::vector<int> framesHeard(const Bytes& heard, const Bytes& image) {
    // Scans greedily: at each position it tries every block's frame and steps one byte on when
    // none matches, so bytes between frames are skipped.
    std::vector<int> sent;
    for (std::size_t p = 0; p < heard.size();) {
        bool found = false;
        for (int n = 0; n < kUploadBlocks && !found; ++n) {
            const Bytes frame = uploadFrame(image, n);
            // The length check keeps std::equal from reading past the end of what was heard.
            if (heard.size() - p >= frame.size() &&
                std::equal(frame.begin(), frame.end(),
                           heard.begin() + static_cast<std::ptrdiff_t>(p))) {
                sent.push_back(n);
                p += frame.size();
                found = true;
            }
        }
        if (!found) ++p;
    }
    return sent;
}

struct SendCase {
    std::string name;
    bool numbered;  // the unit answered "s": it names the block it wants
    // The block passed to SendBlock as the one to send first.
    int start;
    std::vector<std::pair<int, Bytes>> answers;  // the frame answered, the answer; once each
    CommResult expected;
    int blockAfter;  // the block to send next
    // The block numbers of the frames the unit must hear, in order, including resends.
    std::vector<int> framesSent;
};

void PrintTo(const SendCase& c, std::ostream* os) {
    *os << c.name;
}

// Two acknowledgements, optionally followed by the number of the block the unit wants next.
Bytes written(std::initializer_list<std::uint8_t> tail = {}) {
    return join({kSync, {0x06}, kSync, {0x06}, Bytes(tail)});
}
// One refusal, optionally followed by the number of the block the unit wants.
Bytes refused(std::initializer_list<std::uint8_t> tail = {}) {
    return join({kSync, {0x15}, Bytes(tail)});
}

// After `written`, the next block is start + 1 unless the unit is numbered and names one. 0xFF in
// place of either acknowledgement ends the upload with the number unchanged. A refusal resends the
// block, or, when the unit is numbered, the block it names if that is 2, 3, 4, 5 or 6 from 5 and
// inside the image. From 5, block 1 or 7 is not followed, and neither is 8 from 7, so the same
// block is resent. Ten unanswered sends give NoGood.
std::vector<SendCase> sendCases() {
    return {
        {"written", false, 2, {{2, written()}}, CommResult::Ok, 3, {2}},
        {"written_unit_names_the_next", true, 2, {{2, written({6})}}, CommResult::Ok, 6, {2}},
        {"end_byte_first", false, 2, {{2, join({kSync, {0xFF}})}}, CommResult::UploadEnded, 2, {2}},
        {"end_byte_second",
         false,
         2,
         {{2, join({kSync, {0x06}, kSync, {0xFF}})}},
         CommResult::UploadEnded,
         2,
         {2}},
        {"refused_then_written",
         false,
         2,
         {{2, refused()}, {2, written()}},
         CommResult::Ok,
         3,
         {2, 2}},
        {"unnumbered_ignores_the_asked_block",
         false,
         5,
         {{5, refused({3})}, {5, written()}},
         CommResult::Ok,
         6,
         {5, 5}},
        {"resend_from_an_earlier_block",
         true,
         5,
         {{5, refused({2})}, {2, written({3})}},
         CommResult::Ok,
         3,
         {5, 2}},
        {"skip_to_the_next_block",
         true,
         5,
         {{5, refused({6})}, {6, written({7})}},
         CommResult::Ok,
         7,
         {5, 6}},
        {"too_far_back_resends_the_same",
         true,
         5,
         {{5, refused({1})}, {5, written({6})}},
         CommResult::Ok,
         6,
         {5, 5}},
        {"too_far_ahead_resends_the_same",
         true,
         5,
         {{5, refused({7})}, {5, written({6})}},
         CommResult::Ok,
         6,
         {5, 5}},
        {"past_the_image_resends_the_same",
         true,
         7,
         {{7, refused({8})}, {7, written({8})}},
         CommResult::Ok,
         8,
         {7, 7}},
        {"ten_unanswered_attempts", false, 0, {}, CommResult::NoGood, 0, std::vector<int>(10, 0)},
    };
}

class SendBlockTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendBlockTest, FollowsTheUnit) {
    const SendCase& c = GetParam();
    const Bytes image = uploadImage();
    ScriptedDevice cu;
    for (const auto& [block, answer] : c.answers)
        cu.on(uploadFrame(image, block), answer, Millis(5), 1);
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    // Set directly, to stand for the unit having answered "s" earlier.
    comm.protocol.cuWantsBlockNumbers = c.numbered;

    const BlockResult sent =
        comm.protocol.SendBlock(c.start, kUploadBlocks, CuProtocol::kUploadBlockSize, image.data());
    EXPECT_EQ(sent.result, c.expected);
    EXPECT_EQ(sent.number, c.blockAfter);
    // Comparing the order of the frames also checks which block followed each refusal.
    EXPECT_EQ(framesHeard(cu.received, image), c.framesSent);
}

INSTANTIATE_TEST_SUITE_P(Upload, SendBlockTest, ::testing::ValuesIn(sendCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// After block 2 of 8 is written the next block is 3, and the progress of 37 equals 3 * 100 / 8 in
// integer arithmetic.
TEST(SendBlock, ShowsTheProgressOfAWrittenBlock) {
    const Bytes image = uploadImage();
    ScriptedDevice cu;
    cu.on(uploadFrame(image, 2), written(), Millis(5), 1);
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    ASSERT_EQ(comm.protocol.SendBlock(2, kUploadBlocks, CuProtocol::kUploadBlockSize, image.data()),
              (BlockResult{CommResult::Ok, 3}));
    EXPECT_EQ(comm.view.item(kItemStatus), "37%");
    ASSERT_FALSE(comm.view.progress.empty());
    EXPECT_EQ(comm.view.progress.back(), 37);
}

TEST(SendBlock, CancelAbandonsTheConnection) {
    const Bytes image = uploadImage();
    ScriptedDevice cu;
    TestComm comm(cu);
    ASSERT_EQ(comm.session.OpenLink(), CommResult::Ok);
    // With no answers, only cancelling can end the call before its ten sends, which is why fewer
    // than ten frames must be heard.
    comm.view.cancelAtPoll = 30;
    EXPECT_EQ(comm.protocol.SendBlock(0, kUploadBlocks, CuProtocol::kUploadBlockSize, image.data())
                  .result,
              CommResult::ConnectionAbandoned);
    EXPECT_LT(framesHeard(cu.received, image).size(), 10u);
}

// --- VariableOffset ---------------------------------------------------------------------

TEST(VariableOffset, MapsVariablesForBothUnitModels) {
    // Variables up to 21 map the same for both models. Variables 22–26 step by 32 on the standard
    // model (56, 88, 120…) but by uneven steps on the 100-series. Variable 13, 36 and -1 give 0.
    const struct {
        int variable;
        CuModel cuModel;
        int offset;
        bool invalid;
    } cases[] = {
        {0, CuModel::Standard, 2, false},     {1, CuModel::Standard, 0, false},
        {8, CuModel::Standard, 8, false},     {9, CuModel::Standard, 9, false},
        {10, CuModel::Standard, 11, false},   {11, CuModel::Standard, 13, false},
        {12, CuModel::Standard, 15, false},   {14, CuModel::Standard, 16, false},
        {15, CuModel::Standard, 17, false},   {20, CuModel::Standard, 23, false},
        {21, CuModel::Standard, 24, false},   {21, CuModel::Series100, 24, false},
        {22, CuModel::Standard, 56, false},   {22, CuModel::Series100, 72, false},
        {23, CuModel::Standard, 88, false},   {23, CuModel::Series100, 120, false},
        {24, CuModel::Standard, 120, false},  {24, CuModel::Series100, 144, false},
        {25, CuModel::Standard, 152, false},  {25, CuModel::Series100, 168, false},
        {26, CuModel::Standard, 184, false},  {26, CuModel::Series100, 192, false},
        {27, CuModel::Series100, 216, false}, {28, CuModel::Standard, 248, false},
        {35, CuModel::Standard, 255, false},  {13, CuModel::Standard, 0, true},
        {13, CuModel::Series100, 0, true},    {36, CuModel::Standard, 0, true},
        {-1, CuModel::Standard, 0, true},
    };
    // An invalid variable must add exactly one user message and a valid one none; a fresh TestComm
    // each time keeps the messages from piling up.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "variable " << c.variable << " model " << storedNumber(c.cuModel));
        ScriptedDevice cu;
        TestComm comm(cu);
        comm.unit.cuModel = c.cuModel;
        EXPECT_EQ(comm.protocol.VariableOffset(c.variable), c.offset);
        const std::vector<std::string> expectedMessages =
            c.invalid ? std::vector<std::string>{"Internal error: Bad Var Offset"}
                      : std::vector<std::string>{};
        EXPECT_EQ(comm.user.messages, expectedMessages);
    }
}

// --- unit facts ----------------------------------------------------------------------------

TEST(CuProtocolUnit, SettingsBlocksAndCuCode) {
    // The highest block number is the settings block count plus 129, so with four blocks 134 in
    // receiveCases is one past the highest.
    struct Case {
        UnitType unitType;
        int blocks;
    };
    for (const Case& c :
         {Case{UnitType::XB, 6}, Case{UnitType::XC, 4}, Case{UnitType::CollectionUnit, 4}}) {
        ScriptedDevice cu;
        TestComm comm(cu, c.unitType);
        EXPECT_EQ(comm.protocol.settingsBlocks(), c.blocks);
        EXPECT_EQ(comm.protocol.highestBlockNumber(), c.blocks + 129);
    }
    // setCuCode writes the unit's serial number, which SendCommand puts into every frame, and
    // cuCode reads it back.
    ScriptedDevice cu;
    TestComm comm(cu);
    comm.protocol.setCuCode(0x1234);
    EXPECT_EQ(comm.unit.serialNumber, 0x1234);
    EXPECT_EQ(comm.protocol.cuCode(), 0x1234);
}

}  // namespace
}  // namespace vantor
