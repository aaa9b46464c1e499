#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Logdata;
class Sensor;

// One published text: an item of a topic.
struct LiveValueItem {
    std::string name;
    std::string text;

    friend bool operator==(const LiveValueItem&, const LiveValueItem&) = default;
};

// Whatever carries the items to other programs: the D-Bus service, the MQTT publisher.
// Called on the thread that changes the items (the window's, or the command line's);
// a sink that talks to the network must not block it.
class LiveValueSink {
public:
    virtual ~LiveValueSink() = default;
    // A topic and the texts of all its items, when the topic is added and when the sink
    // joins a server that already has it.
    virtual void topicAdded(const std::string& topic, const std::vector<LiveValueItem>& items) = 0;
    // An item was set (every set is told, also one that keeps its text: each live
    // record reaches the readers).
    virtual void itemChanged(const std::string& topic, const std::string& item,
                             const std::string& text) = 0;
    // A topic went with its document.
    virtual void topicRemoved(const std::string& /*topic*/) {}
};

// The live values other programs may read: the "System" topic with the names of the
// topics and items, and one topic per live recording (named with its title) holding
// "Val<n>" and "Name<n>" for each channel (n = channel number + 1). The server keeps
// the texts; sinks carry them out.
class LiveValueServer {
public:
    static constexpr const char* kSystemTopic = "System";
    static constexpr const char* kNoSignal = "NoSignal";
    static constexpr const char* kNoName = "NoName";

    explicit LiveValueServer(std::string serviceName = "Vantor");

    const std::string& serviceName() const { return serviceName_; }

    // Not owned; a sink added late is told of every topic at once.
    void addSink(LiveValueSink* sink);
    void removeSink(LiveValueSink* sink);

    // A topic for a live recording with these channel numbers, its items "NoSignal"
    // and "NoName". False when a topic of that title exists (it is kept as it is).
    bool AddDocumentTopic(const std::string& title, const std::vector<int>& channelNumbers);
    // The channels of the document's unit that have a channel number.
    bool AddDocumentTopic(const Logdata& doc);
    void RemoveDocumentTopic(const std::string& title);
    // A recording saved under a new title keeps its topic and texts under the new name
    // (sinks hear of the old topic's removal and the new one's addition). False when
    // there is no topic `from`, or `to` is taken.
    bool RenameDocumentTopic(const std::string& from, const std::string& to);

    // The channel's two items. False when the topic or an item is missing (a trace
    // line tells which).
    bool UpdateChannelItems(const std::string& title, int channelNumber, const std::string& value,
                            const std::string& name);
    // The channel's current value text and its name.
    bool UpdateChannelItems(const Logdata& doc, Sensor& sensor);

    // The topics, "System" first, then the documents' in the order they came.
    std::vector<std::string> topicNames() const;
    // The items of a topic; empty when there is no such topic.
    std::vector<std::string> itemNames(const std::string& topic) const;
    // The text of an item; nothing when the topic or the item does not exist.
    std::optional<std::string> Request(const std::string& topic, const std::string& item) const;

    static std::string ValueItemName(int channelNumber);
    static std::string NameItemName(int channelNumber);

private:
    struct Topic {
        std::string name;
        std::vector<LiveValueItem> items;
    };

    Topic* findTopic(const std::string& name);
    const Topic* findTopic(const std::string& name) const;
    std::vector<LiveValueItem> systemItems() const;
    void setItem(Topic& topic, const std::string& item, const std::string& text, bool& found);
    void tellSystemChanged();

    std::string serviceName_;
    std::vector<Topic> topics_;
    std::vector<LiveValueSink*> sinks_;
};

}  // namespace vantor
