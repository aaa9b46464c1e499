#pragma once

#include "CliCommand.h"
#include "comms/CommSettings.h"
#include "model/ConnectionKind.h"
#include "shell/Settings.h"

namespace vantor {
class Clock;
class Store;
}  // namespace vantor

namespace vantor::cli {

// The program's settings as a command reads them from this user's store, with the App
// Directory that --app-dir names (or the user's own).
Settings LoadCommandSettings(const GlobalOptions& global, Store& store, const Clock& clock);

// What a command's conversation takes from the settings: the link it talks over is
// the one the command is for, whatever the program's reads use, and a command is
// interactive use, never automatic reading.
CommSettings CommandCommSettings(const Settings& settings, ConnectionKind link);

}  // namespace vantor::cli
