#pragma once

#include <memory>
#include <string>

#include "monitoring/sharing/LiveValueServer.h"
#include "platform/MqttPublisher.h"
#include "shell/Settings.h"

namespace vantor {
class Logdata;
class Sensor;
}  // namespace vantor

namespace vantor::cli {

// The live values of a command's run, published to an MQTT broker: the one --mqtt
// names, else the one of the settings' "MQTT" section; none when neither names one.
// The section's client id, user, password and TLS apply either way.
class LiveValuePublishing {
public:
    // The broker used: the option's URL in place of the settings' when one is given.
    static MqttSettings BrokerOf(const MqttSettings& configured, const std::string& optionUrl);

    // Starts publishing (in the background: a broker that is away does not hold up
    // the command). False with the reason when the URL cannot be used.
    bool start(const MqttSettings& broker, std::string& error);
    bool publishing() const { return publisher_ != nullptr; }

    // The items of the document's channel; the document's topic is added with its
    // first value.
    void publish(const Logdata& doc, Sensor& sensor);

    // "offline", and the connection closed.
    void stop();

private:
    LiveValueServer server_;
    std::unique_ptr<MqttPublisher> publisher_;
};

}  // namespace vantor::cli
