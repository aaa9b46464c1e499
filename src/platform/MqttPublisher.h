#pragma once

#include <memory>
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
    explicit MqttPublisher(MqttSettings settings);
    ~MqttPublisher() override;

    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // Starts connecting; false with a reason when the settings cannot be used (a URL
    // that is not mqtt://HOST[:PORT] or mqtts://HOST[:PORT]).
    bool start(std::string* error = nullptr);
    // Publishes "offline" and disconnects.
    void stop();

    void topicAdded(const std::string& topic, const std::vector<LiveValueItem>& items) override;
    void itemChanged(const std::string& topic, const std::string& item,
                     const std::string& text) override;

    // The MQTT topic of an item: levels with "+", "#" and "/" replaced by "_".
    static std::string TopicOf(const std::string& topic, const std::string& item);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantor
