#pragma once

#include <vector>

#include "comms/Link.h"

namespace vantor {

// What a device stand-in does wrong on purpose, so that the PC's retries, time-outs
// and discards can be watched at work. Block numbers are those on the wire: 1 the
// settings, 2..4 the texts, 5 and above the data. An empty plan is a sound device.
struct FaultPlan {
    struct BlockFault {
        int block = 0;
        int times = 1;  // how many sends of the block are spoiled
    };

    // The block goes out with a wrong checksum the first `times` times.
    std::vector<BlockFault> badChecksum;
    // After the PC acknowledges the block it comes once more, as if the device had
    // missed the acknowledgement.
    std::vector<int> repeatBlock;
    // While the line runs at this baud rate the device hears and follows the
    // conversation but its answers never reach the line (0: no such rate).
    int silentAtBaud = 0;
    // Answers come this much later than the device's usual delay: the first
    // `lateTimes` answers, or every answer when `lateTimes` is 0.
    Millis lateBy{0};
    int lateTimes = 0;
    // The first `dropStatus` requests for the status header go unanswered.
    int dropStatus = 0;
    // Upload block `block` (counting from 0) is refused the first `times` times it
    // comes, however sound.
    std::vector<BlockFault> refuseUpload;
    // After acknowledging this many blocks of an upload the unit hears no more of it
    // (-1: never), for the first `breakUploads` uploads (0: every upload).
    int breakUploadAfter = -1;
    int breakUploads = 0;
    // After acknowledging this many blocks of its first upload the unit hears nothing
    // more at all, as if its power had gone (-1: never).
    int dieAfterUploadBlocks = -1;
    // Every `badMessageEvery`-th transmitter message forwarded while reporting goes
    // out with a wrong checksum (0: none).
    int badMessageEvery = 0;
};

}  // namespace vantor
