// A new program for unit 0x1234:
//   PC  (preamble) 66 66 53 53 53 12 34 34        write command
//   CU  F0 F0 AA AA 53                            "S" ("s": it will name the blocks it wants)
//   PC  (preamble) 4D                             program blocks follow
//   CU  F0 F0 AA AA 11                            program memory erased (up to 8 s)
//   PC  (preamble) AA                             start
//   CU  F0 F0 AA AA 11                            ready
//   PC  (preamble) 00 <128 bytes> <0 + sum>       block 0: image bytes 0..127
//   CU  F0 F0 AA AA 06 F0 F0 AA AA 06             written (15: send it again)
//   ...
//   PC  (preamble) FF <128 bytes> <FF + sum>      block 255
//   CU  F0 F0 AA AA 06 F0 F0 AA AA FF             the last: the unit copies the program

#include "comms/cu/CuProgram.h"

#include <utility>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/ModemDialogue.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logger.h"

namespace vantor {

namespace {

constexpr std::uint8_t kStart = 0xAA;
constexpr int kBlocks = static_cast<int>(CuProgramImage::kSize) / CuProtocol::kUploadBlockSize;
constexpr int kLastBlock = kBlocks - 1;
// A unit that keeps asking for blocks again cannot hold the upload for ever.
constexpr int kMostBlockSends = 2 * kBlocks;
constexpr int kEraseWaitMs = 8000;
constexpr int kStartWaitMs = 5000;
constexpr int kCopyWaitMs = 18000;
constexpr int kPauseAfterFailedUploadMs = 5000;

}  // namespace

std::function<std::optional<CuModel>(CuModel)> FixedCodeType(CuModel model) {
    return [model](CuModel) { return std::optional<CuModel>(model); };
}

CuProgram::CuProgram(PortSession& session, CuUpgradeChoices choices)
    : session_(session), choices_(std::move(choices)), protocol_(session) {}

// The radio warning, the code type and the last word before the unit loses its
// program.
CommResult CuProgram::askFirst() {
    User& user = session_.user();
    Logger& unit = session_.unit();
    if (unit.connection == ConnectionKind::Radio &&
        !user.askYesNo(loadString(str::UpgradeByRadioWarning)))
        return CommResult::ConnectionAbandoned;
    if (choices_.chooseCodeType) {
        const std::optional<CuModel> model = choices_.chooseCodeType(unit.cuModel);
        if (!model) return CommResult::Cancelled;
        unit.cuModel = *model;
    }
    if (!user.askYesNo(loadString(str::UpgradeOverwritesProgram)))
        return CommResult::ConnectionAbandoned;
    return CommResult::Ok;
}

bool CuProgram::loadImage() {
    const CuProgramFile file = LoadProgramFile(choices_.appDirectory, session_.unit().cuModel);
    if (!file.ok()) {
        session_.user().message(loadString(file.error));
        return false;
    }
    image_ = *file.image;
    return true;
}

CommResult CuProgram::SendUpgrade() {
    PortSession& s = session_;
    if (const CommResult asked = askFirst(); asked != CommResult::Ok) return asked;
    if (!loadImage()) return CommResult::Failed;

    if (const CommResult open = s.OpenLink(); open != CommResult::Ok) return open;
    return protocol_.UploadAttempts([this](int n) { return attempt(n); }, true);
}

CommResult CuProgram::attempt(int n) {
    PortSession& s = session_;
    const Logger& unit = s.unit();
    // A unit behind a modem is called once, before the first write command.
    if (n == 1 && unit.connection == ConnectionKind::Modem) {
        ModemDialogue modem(s);
        if (const CommResult dialled = modem.Dial(unit.unitPhone, true, true);
            dialled != CommResult::Ok)
            return dialled;
    }
    if (const CommResult started = protocol_.StartUpload('M'); started != CommResult::Ok)
        return started;
    return SendProgram();
}

CommResult CuProgram::SendProgram() {
    PortSession& s = session_;
    s.view().setTitle(loadString(str::UpgradeProgramTitle));
    s.view().setItemText(kItemPackets, "");

    // The unit answers once it has erased its program memory.
    if (const CommResult r = protocol_.WaitUploadReady(kEraseWaitMs); r != CommResult::Ok) return r;
    s.view().setProgress(0);
    SendPreamble(s, true);
    s.PutByte(kStart);
    if (const CommResult r = protocol_.WaitUploadReady(kStartWaitMs); r != CommResult::Ok) return r;
    SendPreamble(s, true);

    s.view().setItemText(kItemPackets, loadString(str::SendingNewProgram));
    int blockNo = 0;
    for (int sends = 0; sends < kMostBlockSends && blockNo <= kLastBlock; ++sends) {
        const BlockResult r = protocol_.SendBlock(blockNo, kBlocks, CuProtocol::kUploadBlockSize,
                                                  image_.bytes.data());
        if (r.result == CommResult::UploadEnded) {
            // An end before the last block finishes nothing: the next block follows.
            if (r.number < kLastBlock) {
                blockNo = r.number + 1;
                continue;
            }
            s.view().setItemText(kItemPackets, loadString(str::UnitCopyingData));
            s.CountdownWait(kCopyWaitMs);
            return CommResult::Ok;
        }
        if (!r.ok()) {
            s.Delay(kPauseAfterFailedUploadMs);
            return r.result;
        }
        blockNo = r.number;
    }
    return CommResult::NoGood;
}

}  // namespace vantor
