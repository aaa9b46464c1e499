#pragma once

#include <optional>
#include <string>

#include "CliCommand.h"

namespace vantor::cli {

// How `vantor-cli monitor` runs the station.
struct MonitorOptions {
    std::string port;  // --port: every COM number opens this device; empty for the settings'
    int mode = 0;      // --mode 1 or 2; 0 for the settings' AutoRead "enabled"
    std::string mqtt;  // --mqtt: the broker to publish to; empty for the settings' "MQTT"
};

// The automatic reading the monitor runs: the option when one was given, else the
// settings' AutoRead "enabled". Nothing when neither asks for automatic reading (1: the
// units call in; 2: the PC reads them on its schedule).
std::optional<int> MonitorMode(int settingsMode, int optionMode);

// The station without a window: automatic reading, alarm handling and paging as the
// window program does them, until SIGTERM, SIGINT or SIGHUP. Each event the station
// logs is one line on stdout. The exit status: 0 after a stop a signal asked for.
int runMonitor(const GlobalOptions& global, const MonitorOptions& options);

}  // namespace vantor::cli
