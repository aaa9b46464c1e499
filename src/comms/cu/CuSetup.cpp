// Setting up unit 0x1234:
//   PC  (preamble) 66 66 53 53 53 12 34 34        write command
//   CU  F0 F0 AA AA 53                            "S" ("s": it will name the blocks it wants)
//   PC  (preamble) 53                             set-up blocks follow
//   CU  F0 F0 AA AA 11                            ready
//   PC  (preamble) AA                             start
//   CU  F0 F0 AA AA 11                            ready
//   PC  (preamble) 00 <128 bytes> <0 + sum>       block 0 of the image
//   CU  F0 F0 AA AA 06 F0 F0 AA AA 06             written (15: send it again)
//   ...
//   PC  (preamble) 07 <128 bytes> <7 + sum>
//   CU  F0 F0 AA AA 06 F0 F0 AA AA FF             the last: no more wanted

#include "comms/cu/CuSetup.h"

#include <string>

#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/Preamble.h"
#include "model/Logger.h"
#include "sensors/SensorGroup.h"

namespace vantor {

namespace {

constexpr std::uint8_t kStart = 0xAA;
constexpr int kBlocks = CuSetupImage::kSize / CuProtocol::kUploadBlockSize;
constexpr int kPauseAfterFailedUploadMs = 5000;

}  // namespace

CuSetup::CuSetup(PortSession& session, SensorGroup& transmitters, const Clock& clock)
    : session_(session), transmitters_(transmitters), clock_(clock), protocol_(session) {}

bool CuSetup::putTexts() {
    const int excess = PutSetupTexts(session_.unit(), transmitters_, image_);
    if (excess == 0) return true;
    session_.user().message(formatString(str::TextsTooLong, {excess}));
    return false;
}

CommResult CuSetup::SendSetup(int mode) {
    PortSession& s = session_;
    Logger& unit = s.unit();
    if (s.interactive() && unit.keepOldData == 0 &&
        !s.user().askYesNo(loadString(str::SetupClearsStoredData)))
        return CommResult::ConnectionAbandoned;

    image_ = CuSetupImage{};
    BuildSetupImage(unit, transmitters_, clock_.now(), image_);
    // Texts that cannot fit are refused before anything goes to the unit.
    if (!putTexts()) return CommResult::NoGood;

    s.view().setTitle(loadString(str::SetUpCollectionUnit) + " " + unit.SerialText());
    s.view().setItemText(kItemStatus, "");
    if (const CommResult open = s.OpenLink(); open != CommResult::Ok) return open;

    return protocol_.UploadAttempts([this](int) { return attempt(); }, mode >= 0);
}

CommResult CuSetup::attempt() {
    if (const CommResult started = protocol_.StartUpload('S'); started != CommResult::Ok)
        return started;
    return SendSetupBlocks();
}

CommResult CuSetup::SendSetupBlocks() {
    PortSession& s = session_;
    s.view().setItemText(kItemPackets, "");
    s.view().setItemText(kItemStatus, loadString(str::PleaseWait));
    if (!putTexts()) return CommResult::NoGood;

    if (const CommResult r = protocol_.WaitUploadReady(2000); r != CommResult::Ok) return r;
    s.view().setProgress(0);
    SendPreamble(s, true);
    s.PutByte(kStart);
    if (const CommResult r = protocol_.WaitUploadReady(1000); r != CommResult::Ok) return r;
    SendPreamble(s, false);

    s.view().setItemText(kItemPackets, loadString(str::SendingSettings));
    int blockNo = 0;
    // Eight acknowledgements without the unit's end byte: the unit did not take it.
    for (int acknowledged = 0; acknowledged < kBlocks; ++acknowledged) {
        const BlockResult r = protocol_.SendBlock(blockNo, kBlocks, CuProtocol::kUploadBlockSize,
                                                  image_.bytes.data());
        if (r.result == CommResult::UploadEnded) return CommResult::Ok;
        if (!r.ok()) {
            s.Delay(kPauseAfterFailedUploadMs);
            return r.result;
        }
        blockNo = r.number;
    }
    return CommResult::NoGood;
}

}  // namespace vantor
