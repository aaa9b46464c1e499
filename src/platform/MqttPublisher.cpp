#include "platform/MqttPublisher.h"

#include <mosquitto.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <array>
#include <map>
#include <mutex>
#include <thread>

#include "base/MessageFormat.h"
#include "base/StringId.h"

namespace vantor {

namespace {

// Every message is acknowledged by the broker, and libmosquitto sends again what a
// dropped connection left unacknowledged.
constexpr int kQos = 1;
constexpr int kKeepAliveSeconds = 30;
// The pause before a new attempt doubles from 1 s up to a minute.
constexpr unsigned kFirstRetrySeconds = 1;
constexpr unsigned kLongestRetrySeconds = 60;
// The folder of the system's certificate authorities, hashed as OpenSSL looks them up.
constexpr const char* kSystemCaPath = "/etc/ssl/certs";

void initLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string level(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c == '+' || c == '#' || c == '/') c = '_';
    }
    return out;
}

}  // namespace

struct MqttPublisher::Impl {
    MqttSettings settings;
    mosquitto* client = nullptr;

    // The latest text of every MQTT topic: all of it goes out again after each
    // connect, so that a broker that lost its retained messages gets them back and
    // nothing set while the broker was away is missed.
    std::mutex mutex;
    std::map<std::string, std::string> latest;
    bool connected = false;

    std::thread starter;
    bool loopRuns = false;  // set by the starter

    ~Impl() {
        if (client != nullptr) mosquitto_destroy(client);
    }

    // Called with the mutex held.
    void publish(const std::string& topic, const std::string& payload) {
        mosquitto_publish(client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), kQos, true);
    }

    // A retained message with no text takes the broker's retained one away.
    void forgetLevel(const std::string& prefix) {
        const std::lock_guard lock(mutex);
        for (auto it = latest.lower_bound(prefix);
             it != latest.end() && it->first.starts_with(prefix);) {
            if (connected) publish(it->first, {});
            it = latest.erase(it);
        }
    }

    void set(const std::string& topic, const std::string& payload) {
        const std::lock_guard lock(mutex);
        latest[topic] = payload;
        if (connected) publish(topic, payload);
    }

    // On libmosquitto's thread.
    static void onConnect(mosquitto*, void* self, int result) {
        auto* impl = static_cast<Impl*>(self);
        if (result != 0) return;  // refused: the loop tries again after its pause
        const std::lock_guard lock(impl->mutex);
        impl->connected = true;
        impl->publish(kStatusTopic, kOnline);
        for (const auto& [topic, payload] : impl->latest) impl->publish(topic, payload);
    }

    static void onDisconnect(mosquitto*, void* self, int) {
        auto* impl = static_cast<Impl*>(self);
        const std::lock_guard lock(impl->mutex);
        impl->connected = false;
    }

    // A reason for the caller, or "" when the client runs.
    std::string startClient(const Broker& broker) {
        initLibraryOnce();
        client = mosquitto_new(ClientIdOf(settings.clientId).c_str(), true, this);
        if (client == nullptr) return "out of memory";
        mosquitto_connect_callback_set(client, &Impl::onConnect);
        mosquitto_disconnect_callback_set(client, &Impl::onDisconnect);
        mosquitto_reconnect_delay_set(client, kFirstRetrySeconds, kLongestRetrySeconds, true);
        const std::string offline = kOffline;
        int rc = mosquitto_will_set(client, kStatusTopic, static_cast<int>(offline.size()),
                                    offline.data(), kQos, true);
        if (rc == MOSQ_ERR_SUCCESS && !settings.user.empty()) {
            rc = mosquitto_username_pw_set(
                client, settings.user.c_str(),
                settings.password.empty() ? nullptr : settings.password.c_str());
        }
        if (rc == MOSQ_ERR_SUCCESS && (broker.tls || settings.tls != 0)) {
            // The broker's certificate is checked against the system's authorities.
            rc = mosquitto_tls_set(client, nullptr, kSystemCaPath, nullptr, nullptr, nullptr);
        }
        if (rc != MOSQ_ERR_SUCCESS) return mosquitto_strerror(rc);
        // Looking up the host name may take long: the first attempt is begun on a
        // thread of its own, beside the loop's thread that reconnects after a failure.
        starter = std::thread([this, broker] {
            // Started first: it takes over also when this attempt fails at once.
            loopRuns = mosquitto_loop_start(client) == MOSQ_ERR_SUCCESS;
            mosquitto_connect_async(client, broker.host.c_str(), broker.port, kKeepAliveSeconds);
        });
        return {};
    }

    void stopClient() {
        {
            const std::lock_guard lock(mutex);
            // Queued before the disconnect, so the broker has it before it hears the
            // client leave (and a clean leave sends no last will).
            if (connected) publish(kStatusTopic, kOffline);
            connected = false;
        }
        starter.join();
        mosquitto_disconnect(client);
        if (loopRuns) mosquitto_loop_stop(client, false);
        mosquitto_destroy(client);
        client = nullptr;
    }
};

MqttPublisher::MqttPublisher(MqttSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

MqttPublisher::~MqttPublisher() {
    stop();
}

std::optional<MqttPublisher::Broker> MqttPublisher::ParseUrl(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return std::nullopt;
    if (!parsed.userInfo().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return std::nullopt;
    if (!parsed.path().isEmpty() && parsed.path() != QStringLiteral("/")) return std::nullopt;
    Broker broker;
    if (parsed.scheme() == QStringLiteral("mqtts"))
        broker.tls = true;
    else if (parsed.scheme() != QStringLiteral("mqtt"))
        return std::nullopt;
    broker.host = parsed.host().toStdString();
    broker.port = parsed.port(broker.tls ? kTlsPort : kPlainPort);
    if (broker.port <= 0) return std::nullopt;
    return broker;
}

std::string MqttPublisher::ClientIdOf(const std::string& configured) {
    if (!configured.empty()) return configured;
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    return "vantor-" + std::string(host.data()) + "-" + std::to_string(::getpid());
}

bool MqttPublisher::start(std::string* error) {
    if (impl_->client != nullptr) return true;
    const std::optional<Broker> broker = ParseUrl(impl_->settings.url);
    if (!broker) {
        if (error != nullptr) *error = formatString(str::MqttBadUrl, {impl_->settings.url});
        return false;
    }
    const std::string problem = impl_->startClient(*broker);
    if (problem.empty()) return true;
    if (impl_->client != nullptr) {
        mosquitto_destroy(impl_->client);
        impl_->client = nullptr;
    }
    if (error != nullptr) *error = formatString(str::MqttNotStarted, {problem});
    return false;
}

void MqttPublisher::stop() {
    if (impl_->client != nullptr) impl_->stopClient();
}

void MqttPublisher::topicAdded(const std::string& topic, const std::vector<LiveValueItem>& items) {
    for (const LiveValueItem& item : items) impl_->set(TopicOf(topic, item.name), item.text);
}

void MqttPublisher::itemChanged(const std::string& topic, const std::string& item,
                                const std::string& text) {
    impl_->set(TopicOf(topic, item), text);
}

void MqttPublisher::topicRemoved(const std::string& topic) {
    impl_->forgetLevel("vantor/" + level(topic) + "/");
}

std::string MqttPublisher::TopicOf(const std::string& topic, const std::string& item) {
    return "vantor/" + level(topic) + "/" + level(item);
}

}  // namespace vantor
