#pragma once

#include <string>

#include "base/Time.h"
#include "model/DocumentLifecycle.h"

namespace vantor {
class Logdata;
class Store;
struct Settings;
}  // namespace vantor

namespace vantor::cli {

// What a read command does with the recording a read made: the new-document steps,
// then the save to `out` (replaced), or under the recording's default name in `out`
// when that is a folder (with " #n" added when a recording has that name already).
// A read that gave nothing leaves no file. `readStarted`: when the read began, for
// the stale-data warning. The exit status.
int saveNewRecording(Logdata& doc, ReadOutcome outcome, const Settings& settings, Store& store,
                     const std::string& out, int lastContactedUnit = 0);

}  // namespace vantor::cli
