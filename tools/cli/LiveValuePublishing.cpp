/*
 * Publishing is optional: start creates a publisher only for a configured broker, and publish and
 * stop do nothing while there is none.
 */
#include "LiveValuePublishing.h"

#include <cstdio>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "model/Logdata.h"

namespace vantor::cli {

MqttSettings LiveValuePublishing::BrokerOf(const MqttSettings& configured,
                                           const std::string& optionUrl) {
    MqttSettings broker = configured;
    if (!optionUrl.empty()) broker.url = optionUrl;
    return broker;
}

bool LiveValuePublishing::start(const MqttSettings& broker, std::string& error) {
    // With no broker configured, start succeeds and nothing is published.
    if (!broker.configured()) return true;
    auto publisher = std::make_unique<MqttPublisher>(broker);
    if (!publisher->start(&error)) return false;
    // The publisher is kept and added as a sink only after its own start succeeds; on failure it
    // is dropped.
    publisher_ = std::move(publisher);
    server_.addSink(publisher_.get());
    std::fprintf(stderr, "vantor-cli: %s\n",
                 formatString(str::MqttPublishing, {broker.url}).c_str());
    return true;
}

void LiveValuePublishing::publish(const Logdata& doc, Sensor& sensor) {
    if (!publisher_) return;
    // The document's topic is added only while the server has no items under its title, so once
    // per title.
    if (server_.itemNames(doc.title).empty()) server_.AddDocumentTopic(doc);
    server_.UpdateChannelItems(doc, sensor);
}

void LiveValuePublishing::stop() {
    if (!publisher_) return;
    // The sink is removed before the publisher stops, so the server stops handing it values first.
    server_.removeSink(publisher_.get());
    publisher_->stop();
    publisher_.reset();
}

}  // namespace vantor::cli
