#pragma once

#include <map>
#include <memory>
#include <string>

#include "monitoring/sharing/LiveValueServer.h"

namespace vantor {

class CMainFrame;
class CMonitorApp;
class LiveValueBus;
class Logdata;
class MqttPublisher;
class Sensor;

// The live values of the open live recordings, offered to other programs once sharing
// is started: on the session bus, and to the MQTT broker when one is configured. Each
// live recording has a topic named with its title; every channel's value and name are
// set as each live record is appended and as live readings come in.
class LiveValueSharing {
public:
    explicit LiveValueSharing(CMonitorApp& app);
    ~LiveValueSharing();

    LiveValueSharing(const LiveValueSharing&) = delete;
    LiveValueSharing& operator=(const LiveValueSharing&) = delete;

    LiveValueServer& server() { return server_; }
    // Whether anything carries the values out (the bus service or the publisher).
    bool running() const { return running_; }

    // Starts the carriers, once a run: a failure to put the service on the bus is shown
    // (the program goes on without it, and the command may be tried again); a broker
    // that cannot be used is a warning. Then every open live recording gets its topic,
    // the oldest first, and "DDE data" is set and saved.
    void Start();

    // A live recording joins (nothing while sharing does not run, or when it has a
    // topic already).
    void AddDocument(Logdata& doc);
    // A document went: its topic goes with it. The document may be half destroyed.
    void DocumentClosed(const Logdata* doc);
    // A channel's value and name after a live record or reading.
    void Publish(Logdata& doc, Sensor& sensor);

private:
    bool startBus();
    bool startBroker();
    // The topic of a renamed recording takes its new title.
    void followTitle(Logdata& doc);

    CMonitorApp& app_;
    LiveValueServer server_;
    std::unique_ptr<LiveValueBus> bus_;
    std::unique_ptr<MqttPublisher> broker_;
    // The topic of each live recording: a recording renamed by its first save keeps
    // one topic, under its new title.
    std::map<const Logdata*, std::string> topics_;
    bool running_ = false;
};

// "Share &Live Values": the live values of the live recordings are offered to other
// programs (the D-Bus service, and the MQTT broker when one is configured).
void RunShareLiveValuesCommand(CMainFrame& frame);
// Whether the values are shared (the command's check mark).
bool LiveValuesShared(const CMainFrame& frame);
// At start-up, when the "DDE data" setting asks for it.
void ShareLiveValuesAtStartup(CMainFrame& frame);
// A live recording just named by the user is offered when the values are shared (a
// recording that was closed instead is no longer in the program's list).
void ShareNewLiveDocument(CMainFrame& frame, const Logdata* doc);

}  // namespace vantor
