/*
 * Keeps the published texts per topic and passes every change on to the registered sinks. Document
 * topics live in topics_ in the order they were added. The System topic is never stored:
 * systemItems rebuilds it from topics_ each time it is read or announced. Each change of topics
 * (add, remove, rename) reaches sinks first as the topic event, then as a resend of every System
 * item through tellSystemChanged. All lookups are linear scans by name.
 */
#include "monitoring/sharing/LiveValueServer.h"

#include <algorithm>
#include <cstdio>

#include "model/Logdata.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// The system items' texts are lists, tab-separated as clipboard lists are.
std::string joined(const std::vector<std::string>& names) {
    // The tab goes in only once text is non-empty, so {"Val1","Name1"} gives "Val1\tName1" and an
    // empty list gives an empty text.
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += '\t';
        text += name;
    }
    return text;
}

// A function-local static, so the list is built once on first use and shared by itemNames and
// systemItems.
const std::vector<std::string>& systemItemNames() {
    static const std::vector<std::string> names{"Topics", "SysItems", "TopicItemList", "Formats"};
    return names;
}

}  // namespace

LiveValueServer::LiveValueServer(std::string serviceName) : serviceName_(std::move(serviceName)) {}

std::string LiveValueServer::ValueItemName(int channelNumber) {
    // Item names count from 1: channel 0 gives "Val1" and channel 4 gives "Val5".
    return "Val" + std::to_string(channelNumber + 1);
}

std::string LiveValueServer::NameItemName(int channelNumber) {
    return "Name" + std::to_string(channelNumber + 1);
}

void LiveValueServer::addSink(LiveValueSink* sink) {
    // A null sink or one already added is ignored, so no sink is told the same change twice.
    if (sink == nullptr || std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end()) return;
    sinks_.push_back(sink);
    // The new sink gets System first, then each document topic with its current texts, in the
    // order topicNames reports.
    sink->topicAdded(kSystemTopic, systemItems());
    for (const Topic& topic : topics_) sink->topicAdded(topic.name, topic.items);
}

void LiveValueServer::removeSink(LiveValueSink* sink) {
    // Erase-remove drops every occurrence of the sink. An unknown sink changes nothing, and the
    // removed sink is told nothing.
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

LiveValueServer::Topic* LiveValueServer::findTopic(const std::string& name) {
    for (Topic& topic : topics_)
        if (topic.name == name) return &topic;
    return nullptr;
}

const LiveValueServer::Topic* LiveValueServer::findTopic(const std::string& name) const {
    for (const Topic& topic : topics_)
        if (topic.name == name) return &topic;
    return nullptr;
}

bool LiveValueServer::AddDocumentTopic(const std::string& title,
                                       const std::vector<int>& channelNumbers) {
    // System is reserved and titles stay unique, so the first match findTopic returns is the only
    // one.
    if (title == kSystemTopic || findTopic(title) != nullptr) return false;
    Topic topic{title, {}};
    for (int channel : channelNumbers) {
        // Each channel adds two items, value then name. Channels {0,2} give Val1, Name1, Val3,
        // Name3, all holding their placeholder texts.
        topic.items.push_back({ValueItemName(channel), kNoSignal});
        topic.items.push_back({NameItemName(channel), kNoName});
    }
    // The topic is stored before the sinks are told, so what they receive matches what Request
    // returns from then on.
    topics_.push_back(topic);
    for (LiveValueSink* sink : sinks_) sink->topicAdded(topic.name, topic.items);
    tellSystemChanged();
    return true;
}

bool LiveValueServer::AddDocumentTopic(const Logdata& doc) {
    std::vector<int> channels;
    for (std::size_t i = 0; i < doc.unit.size(); ++i) {
        const Sensor& sensor = doc.unit.at(i);
        // A negative channel number marks a sensor without one, and such a sensor gets no items.
        if (sensor.channelNumber >= 0) channels.push_back(sensor.channelNumber);
    }
    return AddDocumentTopic(doc.title, channels);
}

void LiveValueServer::RemoveDocumentTopic(const std::string& title) {
    const auto gone = std::find_if(topics_.begin(), topics_.end(),
                                   [&](const Topic& topic) { return topic.name == title; });
    if (gone == topics_.end()) return;
    // Only the first match is erased, which is enough because AddDocumentTopic and
    // RenameDocumentTopic keep titles unique.
    topics_.erase(gone);
    for (LiveValueSink* sink : sinks_) sink->topicRemoved(title);
    tellSystemChanged();
}

bool LiveValueServer::RenameDocumentTopic(const std::string& from, const std::string& to) {
    Topic* topic = findTopic(from);
    // Renaming a topic to its own name fails, because findTopic(to) finds the topic itself.
    if (topic == nullptr || to == kSystemTopic || findTopic(to) != nullptr) return false;
    topic->name = to;
    for (LiveValueSink* sink : sinks_) {
        // LiveValueSink has no rename event, so each sink gets a removal followed by an addition
        // with the full item list.
        sink->topicRemoved(from);
        sink->topicAdded(topic->name, topic->items);
    }
    tellSystemChanged();
    return true;
}

void LiveValueServer::setItem(Topic& topic, const std::string& item, const std::string& text,
                              bool& found) {
    // A match stores the text and tells every sink, even when the text is unchanged. A miss sets
    // found to false and nothing here sets it back to true, so the caller's flag records a miss
    // from any call.
    for (LiveValueItem& it : topic.items) {
        if (it.name != item) continue;
        it.text = text;
        for (LiveValueSink* sink : sinks_) sink->itemChanged(topic.name, item, text);
        return;
    }
    std::fprintf(stderr, "Can't find DDE item %s\n", item.c_str());
    found = false;
}

bool LiveValueServer::UpdateChannelItems(const std::string& title, int channelNumber,
                                         const std::string& value, const std::string& name) {
    Topic* topic = findTopic(title);
    if (topic == nullptr) {
        std::fprintf(stderr, "Can't find DDE topic %s\n", title.c_str());
        return false;
    }
    bool found = true;
    // Both items are tried even when the first one is missing. found starts true and ends false if
    // either item was missing.
    setItem(*topic, ValueItemName(channelNumber), value, found);
    setItem(*topic, NameItemName(channelNumber), name, found);
    return found;
}

bool LiveValueServer::UpdateChannelItems(const Logdata& doc, Sensor& sensor) {
    // A sensor with a negative channel number has no items in the topic, so this call returns
    // false and prints two trace lines.
    return UpdateChannelItems(doc.title, sensor.channelNumber, sensor.CurrentValueText(),
                              sensor.name);
}

std::vector<std::string> LiveValueServer::topicNames() const {
    // System always comes first, then the document topics in the order they were added.
    std::vector<std::string> names{kSystemTopic};
    for (const Topic& topic : topics_) names.push_back(topic.name);
    return names;
}

std::vector<std::string> LiveValueServer::itemNames(const std::string& topic) const {
    // System's items are the four fixed names, not taken from topics_.
    if (topic == kSystemTopic) return systemItemNames();
    std::vector<std::string> names;
    if (const Topic* t = findTopic(topic))
        for (const LiveValueItem& item : t->items) names.push_back(item.name);
    return names;
}

std::vector<LiveValueItem> LiveValueServer::systemItems() const {
    // Every topic's items, each name once.
    std::vector<std::string> all;
    // Names such as Val1 recur across documents. The find keeps each name at the place where it
    // first appeared.
    for (const Topic& topic : topics_)
        for (const LiveValueItem& item : topic.items)
            if (std::find(all.begin(), all.end(), item.name) == all.end()) all.push_back(item.name);
    // Topics includes System itself, because it is built from topicNames.
    return {{"Topics", joined(topicNames())},
            {"SysItems", joined(systemItemNames())},
            {"TopicItemList", joined(all)},
            {"Formats", "TEXT"}};
}

void LiveValueServer::tellSystemChanged() {
    // After any topic change all four System items are resent to every sink, including items whose
    // text stayed the same.
    for (const LiveValueItem& item : systemItems())
        for (LiveValueSink* sink : sinks_) sink->itemChanged(kSystemTopic, item.name, item.text);
}

std::optional<std::string> LiveValueServer::Request(const std::string& topic,
                                                    const std::string& item) const {
    // System is answered from a fresh systemItems build, so its texts always match the current
    // topics.
    if (topic == kSystemTopic) {
        for (const LiveValueItem& it : systemItems())
            if (it.name == item) return it.text;
        return std::nullopt;
    }
    if (const Topic* t = findTopic(topic))
        for (const LiveValueItem& it : t->items)
            if (it.name == item) return it.text;
    return std::nullopt;
}

}  // namespace vantor
