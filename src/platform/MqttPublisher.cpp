#include "platform/MqttPublisher.h"

namespace vantor {

struct MqttPublisher::Impl {
    MqttSettings settings;
};

MqttPublisher::MqttPublisher(MqttSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

MqttPublisher::~MqttPublisher() = default;

bool MqttPublisher::start(std::string* error) {
    if (error != nullptr) *error = "MQTT is not built in";
    return false;
}

void MqttPublisher::stop() {}

void MqttPublisher::topicAdded(const std::string&, const std::vector<LiveValueItem>&) {}

void MqttPublisher::itemChanged(const std::string&, const std::string&, const std::string&) {}

std::string MqttPublisher::TopicOf(const std::string& topic, const std::string& item) {
    return "vantor/" + topic + "/" + item;
}

}  // namespace vantor
