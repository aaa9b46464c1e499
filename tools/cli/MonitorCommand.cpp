// vantor-cli monitor [--port DEVICE] [--mode 1|2]: the station without a window, for a
// machine that runs unattended. With automatic reading by the units' calls (mode 1)
// the connections of the collection-unit list wait for calls; with the PC reading on
// its schedule (mode 2) every unit is read when the reading falls due. Each event is
// read, logged in "vt.ala" and on stdout, and a waiting alarm is paged and mailed as
// the settings say, until a signal stops the monitor. With --mqtt URL (or a broker in
// the settings' "MQTT" section) the station's availability is published to the broker.

#include <string>
#include <vector>

#include "CliCommand.h"
#include "MonitorRun.h"
#include "PortCommandOptions.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "platform/MqttPublisher.h"

namespace vantor::cli {

int runMonitorCommand(const GlobalOptions& global, const std::vector<std::string>& args) {
    PortCommandOptions parsed;
    if (const std::string problem =
            parsePortCommand("monitor", args, {"--port", "--mode", "--mqtt"}, {}, {}, parsed);
        !problem.empty())
        return usageError(problem);

    MonitorOptions options;
    options.port = parsed.value("--port");
    if (const std::string mode = parsed.value("--mode"); !mode.empty()) {
        if (mode != "1" && mode != "2") return usageError(loadString(str::MonitorBadMode));
        options.mode = mode[0] - '0';
    }
    options.mqtt = parsed.value("--mqtt");
    if (!options.mqtt.empty() && !MqttPublisher::ParseUrl(options.mqtt))
        return usageError("monitor: " + formatString(str::MqttBadUrl, {options.mqtt}));
    return runMonitor(global, options);
}

}  // namespace vantor::cli
