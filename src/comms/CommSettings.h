#pragma once

#include <string>

#include "model/ConnectionKind.h"

namespace vantor {

struct Settings;

// What the communications code takes from the settings and the running program.
struct CommSettings {
    int cuPort = 1;        // "COM port for CU"
    int xbPort = 1;        // "COM port for XB"
    int xcPort = 1;        // "COM port for XC"
    int modemPort = 3;     // "COM port for Modem"
    int overridePort = 0;  // a port that replaces the others while set (0: none)
    ConnectionKind linkKind = ConnectionKind::Cable;  // "COM type"
    bool networkOption = false;
    std::string modemInitialisation = "TUS5Y8W4=4";
    int automaticMode = 0;  // AutoRead "enabled": 0 interactive, 1 or 2 automatic
    bool readPartOnly = false;
    int readXReadings = 100;
    bool highResolutionTimer = false;  // the "q" switch
    int testMode = 0;
    int runMode = 0;  // shown in the port status

    bool automatic() const { return automaticMode == 1 || automaticMode == 2; }
};

// What a conversation takes from the program's settings. A caller with options of its
// own (vantor-cli) puts them on top.
CommSettings CommSettingsOf(const Settings& settings);

}  // namespace vantor
