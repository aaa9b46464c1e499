#pragma once

#include <functional>

#include "comms/CommResult.h"
#include "comms/CommSettings.h"
#include "model/DocumentLifecycle.h"

namespace vantor {

class Logdata;
class Logger;
class LoggerGroup;
class PortOpener;
class PortTable;
class SensorGroup;
class SessionView;
class Store;
class User;

// Who and what a read of a collection unit involves.
struct CuReadRequest {
    // `settings`: CommSettingsOf(the program's settings), with any options on top.
    CuReadRequest(PortOpener& devices, const CommSettings& commSettings, User& person,
                  SessionView& window, Store& settingsStore)
        : opener(devices),
          settings(commSettings),
          user(person),
          view(window),
          store(settingsStore) {}

    PortOpener& opener;  // the devices behind the COM numbers
    // The program's port slots, so that a port kept open for live data is shared;
    // without them the read has slots of its own on `opener`.
    PortTable* ports = nullptr;
    CommSettings settings;
    User& user;
    SessionView& view;
    Store& store;                  // where the CU code contacted last is kept
    int rememberedCuCode = 0;      // the CU code contacted last
    LoggerGroup* units = nullptr;  // the collection-unit list: it learns the unit
    bool saveUnits = true;         // false keeps a list file that could not be read
    SensorGroup* transmitters = nullptr;
    int unitCode = 0;  // 0: the unit is found on the port; else the unit called by its code
    std::function<bool()> anyLiveDocument;
    // The connection dialog, asked when the unit is not simply found on the cable:
    // the unit to contact and this read's settings (for the part of the data to
    // read); false when cancelled. Without one (automatic readings, the command line)
    // the unit is taken as it stands.
    std::function<bool(Logger& unit, CommSettings& settings)> editConnection;
};

struct CuReadResult {
    ReadOutcome outcome;  // for FinishNewDocument: 1 read, 0 nothing read, or cancelled
    CommResult result = CommResult::Failed;  // how the conversation ended
    int cuCode = 0;                          // the CU code remembered for the next conversation
};

// "&Read Collection Unit": `doc` is prepared for a collection unit, the unit is
// reached on its port and read into it behind the window, and the port is closed
// (the window is then told the conversation has ended). After a successful read the
// collection-unit list is saved and the CU code is kept in the store.
CuReadResult ReadCollectionUnit(const CuReadRequest& request, Logdata& doc);

}  // namespace vantor
