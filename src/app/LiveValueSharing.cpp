/*
 * Feeds a LiveValueServer from the open live recordings and attaches up to two sinks to it: a
 * session-bus service and an MQTT publisher, each added only if it started. Start installs two
 * application hooks. publishLiveValue sends each live value to Publish, and the update hook is
 * wrapped so that a recording's topic follows its title before the earlier hook runs. topics_ maps
 * each recording to the title its topic was made under, which lets a rename or a close find the
 * old topic. Sinks are detached in the destructor before the pointers that own them free them.
 */
#include "app/LiveValueSharing.h"

#include <QDBusError>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "model/Logdata.h"
#include "platform/LiveValueBus.h"
#include "platform/MqttPublisher.h"
#include "sensors/Sensor.h"

namespace vantor {

LiveValueSharing::LiveValueSharing(CMonitorApp& app) : app_(app) {}

LiveValueSharing::~LiveValueSharing() {
    // server_ is declared before bus_ and broker_, so it is destroyed after them; removing the
    // sinks first keeps it from holding freed objects.
    if (bus_) server_.removeSink(bus_.get());
    if (broker_) {
        server_.removeSink(broker_.get());
        broker_->stop();
    }
}

bool LiveValueSharing::startBus() {
    auto bus = std::make_unique<LiveValueBus>(server_);
    const std::optional<QDBusError> error = bus->start();
    if (error) {
        const std::string reason =
            formatString(str::LiveValuesServiceError,
                         {error->name().toStdString(), error->message().toStdString()});
        app_.user().message(
            formatString(str::LiveValuesServiceFailed, {static_cast<long long>(error->type())}) +
            "\n" + reason);
        return false;
    }
    bus_ = std::move(bus);
    server_.addSink(bus_.get());
    return true;
}

bool LiveValueSharing::startBroker() {
    if (!app_.settings.mqtt.configured()) return false;
    auto broker = std::make_unique<MqttPublisher>(app_.settings.mqtt);
    std::string error;
    if (!broker->start(&error)) {
        app_.user().message(formatString(str::LiveValuesBrokerFailed, {error}));
        return false;
    }
    broker_ = std::move(broker);
    server_.addSink(broker_.get());
    return true;
}

void LiveValueSharing::Start() {
    if (running_) return;
    const bool onBus = startBus();
    const bool toBroker = startBroker();
    // Sharing runs if either carrier started. With neither, running_ stays false and no hooks are
    // installed, so the command can be tried again.
    if (!onBus && !toBroker) return;
    running_ = true;
    app_.hooks.publishLiveValue = [this](Logdata& doc, Sensor& sensor) { Publish(doc, sensor); };
    // A live save may rename the recording; its views are told after it.
    app_.hooks.update = [this, update = app_.hooks.update](Logdata& doc, DocumentUpdate what) {
        followTitle(doc);
        if (update) update(doc, what);
    };
    const std::deque<Logdata*>& documents = app_.documents();
    // documents() is most recent first, so walking it backwards offers the oldest recording first.
    // When two recordings share a title, the older one gets the topic.
    for (auto it = documents.rbegin(); it != documents.rend(); ++it) AddDocument(**it);
    app_.settings.ddeData = 1;
    app_.SaveChangedSettings();
}

void LiveValueSharing::AddDocument(Logdata& doc) {
    if (!running_ || !doc.unit.live || topics_.contains(&doc)) return;
    // A title that another recording's topic has already is not offered twice.
    if (server_.AddDocumentTopic(doc)) topics_[&doc] = doc.title;
}

void LiveValueSharing::DocumentClosed(const Logdata* doc) {
    const auto topic = topics_.find(doc);
    if (topic == topics_.end()) return;
    server_.RemoveDocumentTopic(topic->second);
    topics_.erase(topic);
}

void LiveValueSharing::followTitle(Logdata& doc) {
    const auto topic = topics_.find(&doc);
    // Nothing is done for a recording without a topic or with an unchanged title.
    if (topic == topics_.end() || topic->second == doc.title) return;
    // The first save of a recording kept as text names it after its document file.
    if (server_.RenameDocumentTopic(topic->second, doc.title)) {
        topic->second = doc.title;
    } else {
        // When the server does not rename the topic, the old topic is dropped and the recording is
        // offered again under its new title. If that also fails, the recording is left without a
        // topic.
        DocumentClosed(&doc);
        AddDocument(doc);
    }
}

void LiveValueSharing::Publish(Logdata& doc, Sensor& sensor) {
    if (!running_) return;
    followTitle(doc);
    // A live recording opened after Start, or one left without a topic, is picked up here on its
    // first published value.
    AddDocument(doc);
    server_.UpdateChannelItems(doc, sensor);
}

void RunShareLiveValuesCommand(CMainFrame& frame) {
    frame.app().liveSharing().Start();
    frame.refreshCommands();
}

bool LiveValuesShared(const CMainFrame& frame) {
    return frame.app().liveSharing().running();
}

void ShareLiveValuesAtStartup(CMainFrame& frame) {
    if (frame.app().settings.ddeData != 0) RunShareLiveValuesCommand(frame);
}

void ShareNewLiveDocument(CMainFrame& frame, const Logdata* doc) {
    CMonitorApp& app = frame.app();
    const auto& documents = app.documents();
    // The pointer is only compared against the open documents. It is dereferenced only when found
    // there.
    const auto open = std::find(documents.begin(), documents.end(), doc);
    if (open != documents.end()) app.liveSharing().AddDocument(**open);
}

}  // namespace vantor
