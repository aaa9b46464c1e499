// `vantor-emu cu`: a collection unit, or a modem or radio receiver in front of one.

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EmuHost.h"
#include "EmuOptions.h"
#include "SetupImageOut.h"
#include "emulators/HayesModem.h"
#include "emulators/MessageCentre.h"
#include "emulators/RadioReceiver.h"
#include "platform/FileSync.h"

namespace vantor {

int runCuEmulator(const std::vector<std::string>& args) {
    EmuOptions options;
    options.unit.clock = localWallClock();
    std::string error;
    if (!parseEmuOptions(args, options, error)) {
        std::cerr << "vantor-emu: " << error << "\n" << emuUsage();
        return 2;
    }

    CollectionUnit unit(options.unit, options.faults);
    std::ofstream centreLog;
    if (!options.centreLog.empty()) {
        centreLog.open(options.centreLog, std::ios::app);
        if (!centreLog) {
            std::cerr << "vantor-emu: cannot write " << options.centreLog << "\n";
            return 1;
        }
        // Flushed at once: whoever watches the file sees each message as it is accepted.
        options.centre->onAccepted = [&centreLog](const MessageCentre::Message& m) {
            centreLog << m.recipient << '\t' << m.text << std::endl;
        };
    }
    std::unique_ptr<MessageCentre> centre;
    if (options.centre) centre = std::make_unique<MessageCentre>(*options.centre);
    std::unique_ptr<Device> front;
    if (options.modem) {
        auto modem = std::make_unique<HayesModem>(unit);
        if (centre) modem->addNumber(options.centreNumber, *centre);
        front = std::move(modem);
    }
    if (options.radio) front = std::make_unique<RadioReceiver>();
    Device* device = front ? front.get() : &unit;
    std::unique_ptr<SetupImageOut> setupOut;
    if (!options.setupOut.empty()) {
        installFileSyncHook();
        setupOut = std::make_unique<SetupImageOut>(*device, unit, options.setupOut);
        device = setupOut.get();
    }

    if (options.radio) return serveOnPty(*device, "radio receiver, 9600 baud");
    std::ostringstream banner;
    banner << (options.modem ? "modem and CU" : "CU") << " " << options.unit.code << ", "
           << (options.unit.model == CuModel::Standard ? "standard" : "100-series") << ", "
           << device->baud() << " baud, " << options.unit.channels.size() << " channels, "
           << options.unit.records << " records, " << options.unit.transmitters.size()
           << " transmitters, " << options.unit.alarmCalls.size() << " alarm calls";
    if (centre)
        banner << "; message centre at " << options.centreNumber
               << (options.centre->refuse ? ", refusing" : "");
    // The PC hangs a modem up by dropping DTR, which a pseudo-terminal cannot carry: its
    // closing of the port stands for it.
    return serveOnPty(*device, banner.str(), options.modem);
}

}  // namespace vantor
