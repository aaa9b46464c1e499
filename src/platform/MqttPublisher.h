#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitoring/sharing/LiveValueServer.h"
#include "shell/Settings.h"

namespace vantor {

// Publishes the live values to an MQTT broker: every item retained at
// "vantor/<topic>/<item>", the availability at "vantor/status" ("online"; "offline"
// as the broker's last will and on a clean stop). The network work runs on a thread
// of its own: a broker that is slow or gone never holds up the caller, and the
// publisher reconnects with a growing pause.
class MqttPublisher : public LiveValueSink {
public:
    // Where the broker is, from the settings' URL.
    struct Broker {
        std::string host;
        int port = 0;
        bool tls = false;  // mqtts://

        friend bool operator==(const Broker&, const Broker&) = default;
    };
    static constexpr int kPlainPort = 1883;
    static constexpr int kTlsPort = 8883;
    static constexpr const char* kStatusTopic = "vantor/status";
    static constexpr const char* kOnline = "online";
    static constexpr const char* kOffline = "offline";

    // mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (a host name, an IPv4 address or an
    // IPv6 address in brackets); nothing for anything else.
    static std::optional<Broker> ParseUrl(const std::string& url);
    // The client id given, or "vantor-<host name>-<process id>" when none is.
    static std::string ClientIdOf(const std::string& configured);

    explicit MqttPublisher(MqttSettings settings);
    ~MqttPublisher() override;

    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Starts connecting; false with a reason when the settings cannot be used (a URL
    // that is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]).
    bool start(std::string* error = nullptr);
    // Publishes "offline" and disconnects; nothing when not started.
    void stop();

    void topicAdded(const std::string& topic, const std::vector<LiveValueItem>& items) override;
    void itemChanged(const std::string& topic, const std::string& item,
                     const std::string& text) override;
    // The topic's retained messages are taken off the broker.
    void topicRemoved(const std::string& topic) override;

    // The MQTT topic of an item: levels with "+", "#" and "/" replaced by "_".
    static std::string TopicOf(const std::string& topic, const std::string& item);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantor
