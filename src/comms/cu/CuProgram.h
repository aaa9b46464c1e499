#pragma once

#include <functional>
#include <optional>
#include <string>

#include "comms/CommResult.h"
#include "comms/cu/CuProgramFile.h"
#include "comms/cu/CuProtocol.h"
#include "model/CuModel.h"

namespace vantor {

class PortSession;

// What an upgrade asks of the program beyond the conversation.
struct CuUpgradeChoices {
    // The installation folder ("App Directory") that holds "cu.cod" and "cu100.cod".
    std::string appDirectory;
    // "Select code type for CU", preselected with the unit's model: the model whose
    // code goes into the unit, or nothing when cancelled. Without one the unit's
    // model stands (a command line names the model instead).
    std::function<std::optional<CuModel>(CuModel preselected)> chooseCodeType;
};

// The code-type choice of a caller that knows the model already.
std::function<std::optional<CuModel>(CuModel)> FixedCodeType(CuModel model);

// Replacing a collection unit's program: the questions, the program file of the
// chosen model, the write command with "M" and its attempts, and the upload of the
// 32768-byte image in 256 blocks of 128 bytes. The unit erases its program when it
// takes the "M" and holds none until it has copied the whole new one, so a unit that
// stops answering half-way is not left with part of a program it would run: each new
// attempt starts again with a new write command, and the unit takes the program only
// when the last block has arrived.
class CuProgram {
public:
    CuProgram(PortSession& session, CuUpgradeChoices choices);

    // The upgrade of the unit found on the session's port: Ok when the unit took the
    // program ("Setup OK" told, port closed; the unit then needs a whole set-up);
    // ConnectionAbandoned when a warning is declined, Cancelled when the code type is
    // not chosen, Failed when the program file cannot be used (told, nothing sent),
    // or why the last attempt failed (told in interactive use).
    CommResult SendUpgrade();

    // After the unit has accepted the write command and "M": its erase and
    // readiness, the blocks until the unit ends the upload after the last one, and
    // the unit's copy of the program.
    CommResult SendProgram();

    // The image SendProgram sends (loaded by SendUpgrade).
    void setImage(const CuProgramImage& image) { image_ = image; }
    CuProtocol& protocol() { return protocol_; }

private:
    CommResult askFirst();
    bool loadImage();
    CommResult attempt(int n);

    PortSession& session_;
    CuUpgradeChoices choices_;
    CuProtocol protocol_;
    CuProgramImage image_;
};

}  // namespace vantor
