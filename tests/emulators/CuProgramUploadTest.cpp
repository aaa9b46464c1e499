/*
 * Checks program upload into the emulated collection unit, driven by the PC's own protocol code
 * through TestComm. ProgramUpload runs the handshake in a set order. First comes the 'S' command
 * and its 'S' or 's' answer. Then 'M' is sent, followed by a wait for the ready byte while the
 * unit erases. Then the start byte 0xAA and a second ready wait. Last come 256 blocks of 128
 * bytes. The cases check three things: a complete upload becomes the unit's program once copying
 * is done; a broken one leaves the old version and sum; and a set-up upload afterwards works as
 * usual.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "comms/Preamble.h"
#include "comms/TestComm.h"
#include "emulators/CollectionUnit.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

constexpr int kCode = 1234;
// An image has kBlocks blocks of 128 bytes each.
constexpr int kBlocks = 256;
// The byte the unit sends after sync once it is ready for the next step.
constexpr std::uint8_t kReady = 0x11;

// A program image whose bytes 0 and 1 are its version and whose sum is known.
std::vector<std::uint8_t> programImage(int major, int minor) {
    std::vector<std::uint8_t> image(CollectionUnit::kProgramBytes);
    // The pattern i * 7 + 3 (mod 256) varies from byte to byte, so a misplaced block changes the
    // content and usually the sum.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    image[0] = static_cast<std::uint8_t>(major);
    image[1] = static_cast<std::uint8_t>(minor);
    return image;
}

std::uint16_t sumOf(const std::vector<std::uint8_t>& image) {
    unsigned sum = 0;
    for (const std::uint8_t b : image) sum += b;
    // A 16-bit sum that wraps, in the form the status header reports.
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

// The unit on the simulated line with the PC's own protocol code on the other end.
struct ProgramUpload {
    explicit ProgramUpload(const CuConfig& config, FaultPlan faults = {})
        : cu(config, std::move(faults)), comm(cu) {
        comm.unit.serialNumber = config.code;
        comm.unit.baudRate = config.baud;
        EXPECT_EQ(comm.session.OpenLink(), CommResult::Ok);
    }

    CommResult ready(int waitMs) {
        // No sync within the wait gives NoResponse. A byte other than kReady within 100 ms gives
        // BadResponse.
        if (SyncWithUnit(comm.session, -waitMs) != CommResult::Ok) return CommResult::NoResponse;
        if (!comm.session.WaitByte(100, 0).is(kReady)) return CommResult::BadResponse;
        return CommResult::Ok;
    }

    // The write command, "M", the unit's readiness after its erase and after the
    // start byte, then the blocks until the unit ends the upload; the blocks at which
    // it did are kept.
    CommResult send(const std::vector<std::uint8_t>& image) {
        PortSession& s = comm.session;
        comm.protocol.SendCommand('S', 3);
        if (SyncWithUnit(s, 1) != CommResult::Ok) return CommResult::NoResponse;
        const ByteResult answer = s.WaitByte(100, 0);
        if (!answer.is('S') && !answer.is('s')) return CommResult::BadResponse;
        // A lowercase 's' means the unit names the block it wants next, and the protocol code then
        // follows those numbers.
        comm.protocol.cuWantsBlockNumbers = answer.is('s');
        SendPreamble(s);
        s.PutByte('M');
        // Erase time is measured from 'M' to the ready byte. The 8 s limit is what makes a 9 s
        // erase fail with NoResponse.
        const Micros erasing = comm.now();
        if (const CommResult r = ready(8000); r != CommResult::Ok) return r;
        eraseWait = comm.now() - erasing;
        SendPreamble(s, true);
        s.PutByte(0xAA);
        if (const CommResult r = ready(5000); r != CommResult::Ok) return r;
        SendPreamble(s, true);
        int blockNo = 0;
        // The send count is capped, so refusals cannot loop forever. Going past the cap gives
        // NoGood.
        for (int sent = 0; sent < kBlocks + 10; ++sent) {
            const BlockResult r = comm.protocol.SendBlock(blockNo, kBlocks, 128, image.data());
            // The unit ends the upload by itself. Only an end after the last block counts as
            // success. An earlier end is recorded, and sending moves on to the next block.
            if (r.result == CommResult::UploadEnded) {
                endedAt.push_back(r.number);
                if (r.number == kBlocks - 1) return CommResult::Ok;
                ++blockNo;
                continue;
            }
            if (!r.ok()) return r.result;
            // The next block to send comes from the result. It can repeat a refused block or
            // follow the number the unit asked for.
            blockNo = r.number;
        }
        return CommResult::NoGood;
    }

    // The status header of a read command, or nothing when the unit does not answer.
    std::optional<CuStatus> status() {
        PortSession& s = comm.session;
        comm.protocol.SendCommand('R', 2);
        // A unit that is still copying does not answer, and the optional comes back empty.
        if (SyncWithUnit(s, 1) != CommResult::Ok || !s.WaitByte(100, 0).is('R')) return {};
        SendPreamble(s);
        s.PutByte('R');
        if (comm.protocol.ReadStatusHeader() != CommResult::Ok) return {};
        return comm.protocol.status;
    }

    CollectionUnit cu;
    test::TestComm comm;
    Micros eraseWait{0};
    std::vector<int> endedAt;
};

CuConfig unit(bool reportsWantedBlock = false) {
    CuConfig c;
    c.code = kCode;
    c.versionMajor = 4;
    c.versionMinor = 12;
    // The old program's version and sum. A failed upload must leave these in place.
    c.programSum = 0x5A3C;
    c.reportsWantedBlock = reportsWantedBlock;
    return c;
}

TEST(CuProgramUpload, ACompleteProgramBecomesTheUnits) {
    struct Case {
        const char* what;
        bool reportsWantedBlock;
        FaultPlan faults;
    };
    FaultPlan refusing;
    // Each pair is a block and the number of times it is refused before being taken.
    refusing.refuseUpload = {{0, 2}, {130, 1}, {255, 3}};
    const Case cases[] = {
        {"answers S", false, {}},
        {"answers s and names the blocks", true, {}},
        {"refuses some blocks at first", false, refusing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProgramUpload u(unit(k.reportsWantedBlock), k.faults);
        const std::vector<std::uint8_t> image = programImage(5, 3);
        ASSERT_EQ(u.send(image), CommResult::Ok);
        EXPECT_EQ(u.endedAt, std::vector<int>{255}) << "the end comes after the last block only";
        // The PC must have waited at least the default erase time before the unit was ready.
        EXPECT_GE(u.eraseWait, Micros(CuConfig{}.eraseTime));
        EXPECT_EQ(u.cu.programImage(), image);

        // Copying: the unit hears nothing for a while, less than the PC's 18 s wait.
        EXPECT_FALSE(u.status());
        u.comm.session.Delay(18000);
        const auto status = u.status();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->versionMajor, 5);
        EXPECT_EQ(status->versionMinor, 3);
        EXPECT_EQ(status->programSum, sumOf(image));
    }
}

TEST(CuProgramUpload, AnIncompleteProgramLeavesTheOldOne) {
    struct Case {
        const char* what;
        FaultPlan faults;
        Millis eraseTime;
        CommResult result;
    };
    FaultPlan breaking;
    breaking.breakUploadAfter = 100;
    FaultPlan refusing;
    refusing.refuseUpload = {{40, 10}};
    const Case cases[] = {
        {"stops listening half-way", breaking, 3000ms, CommResult::NoGood},
        {"refuses a block ten times", refusing, 3000ms, CommResult::NoGood},
        {"erases longer than the PC waits", {}, 9000ms, CommResult::NoResponse},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CuConfig config = unit();
        config.eraseTime = k.eraseTime;
        ProgramUpload u(config, k.faults);
        EXPECT_EQ(u.send(programImage(5, 3)), k.result);
        EXPECT_TRUE(u.endedAt.empty());
        // An empty image means the unit took no new program.
        EXPECT_TRUE(u.cu.programImage().empty());
        u.comm.session.Delay(20000);
        const auto status = u.status();
        ASSERT_TRUE(status);
        EXPECT_EQ(status->versionMajor, 4);
        EXPECT_EQ(status->versionMinor, 12);
        EXPECT_EQ(status->programSum, 0x5A3C);
    }
}

TEST(CuProgramUpload, ASetUpAfterTheProgramIsTakenAsUsual) {
    ProgramUpload u(unit());
    ASSERT_EQ(u.send(programImage(5, 3)), CommResult::Ok);
    u.comm.session.Delay(18000);
    // A set-up upload of eight blocks: the program's 256 do not carry over.
    PortSession& s = u.comm.session;
    u.comm.protocol.SendCommand('S', 3);
    ASSERT_EQ(SyncWithUnit(s, 1), CommResult::Ok);
    ASSERT_TRUE(s.WaitByte(100, 0).is('S'));
    SendPreamble(s);
    s.PutByte('S');
    // A set-up upload has no long erase, so 2 s is enough for the ready byte.
    ASSERT_EQ(u.ready(2000), CommResult::Ok);
    SendPreamble(s, true);
    s.PutByte(0xAA);
    ASSERT_EQ(u.ready(1000), CommResult::Ok);
    SendPreamble(s);
    const std::vector<std::uint8_t> setup(CollectionUnit::kSetupBytes, 0x42);
    int blockNo = 0;
    BlockResult r;
    // The eighth block should come back as UploadEnded. That result is not ok, so it stops the
    // loop with r holding it.
    for (int n = 0; n < 8; ++n) {
        r = u.comm.protocol.SendBlock(blockNo, 8, 128, setup.data());
        if (!r.ok()) break;
        blockNo = r.number;
    }
    EXPECT_EQ(r.result, CommResult::UploadEnded);
    EXPECT_EQ(u.cu.setupImage(), setup);
}

}  // namespace
}  // namespace vantor
