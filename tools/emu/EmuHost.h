#pragma once

#include <string>
#include <vector>

#include "base/Time.h"

namespace vantor {

class Device;

// What every device served by vantor-emu shares: the wall clock as a unit shows it,
// and serving a device behind a pseudo-terminal.

// The machine's wall clock as a unit's calendar shows it: local calendar fields.
Time localWallClock();

// Serves `device` behind a new pseudo-terminal: prints the slave's path on the first
// line of standard output and `banner` on standard error, then serves until killed or
// until standard input closes. With `hangUpWhenClosed` the device sees DTR drop each
// time the program closes the port (a modem hangs up). The process's exit code.
int serveOnPty(Device& device, const std::string& banner, bool hangUpWhenClosed = false);

// One device kind of vantor-emu: its name (the first argument), its usage lines, and
// what runs it on the arguments after the name.
struct EmuKind {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

// `vantor-emu cu`: a collection unit, or a modem or radio receiver in front of one.
int runCuEmulator(const std::vector<std::string>& args);
// `vantor-emu xb`: an XB cable recorder.
int runXbEmulator(const std::vector<std::string>& args);

// `vantor-emu printer`: a unit's printer output.
const char* printerEmuUsage();
int runPrinterEmulator(const std::vector<std::string>& args);

// `vantor-emu centre`: a message-service centre behind a modem.
const char* centreEmuUsage();
int runCentreEmulator(const std::vector<std::string>& args);

}  // namespace vantor
