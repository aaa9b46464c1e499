/*
 * Checks how LiveValueServer publishes recordings as named topics of text items, and what it tells
 * its sinks. Each document topic holds a ValN/NameN pair per channel, where N is the channel
 * number plus one. The pairs start as "NoSignal" and "NoName" until UpdateChannelItems sets them.
 * The built-in "System" topic lists the topics and their item names as tab-separated text.
 * RecordingSink is registered with addSink and keeps every topicAdded, itemChanged and
 * topicRemoved call in order. The tests compare those calls with what Request and topicNames
 * return after adds, duplicates, removals, renames and late sinks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/User.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "monitoring/sharing/LiveValueServer.h"

namespace vantor {
namespace {

using Items = std::vector<LiveValueItem>;

// A carrier that writes down everything it is told, in order.
struct RecordingSink : LiveValueSink {
    // One itemChanged call; the defaulted equality lets a whole vector of calls be checked with a
    // single EXPECT_EQ.
    struct Change {
        std::string topic, item, text;
        friend bool operator==(const Change&, const Change&) = default;
    };
    // Each topicAdded call with the items and texts it carried at that moment, in call order.
    std::vector<std::pair<std::string, Items>> added;
    std::vector<Change> changes;
    std::vector<std::string> removed;

    void topicAdded(const std::string& topic, const Items& items) override {
        added.emplace_back(topic, items);
    }
    void itemChanged(const std::string& topic, const std::string& item,
                     const std::string& text) override {
        changes.push_back({topic, item, text});
    }
    void topicRemoved(const std::string& topic) override { removed.push_back(topic); }

    // The changes told for one topic.
    std::vector<Change> changesOf(const std::string& topic) const {
        // Keeps the order the changes were told in, so one topic's sequence can be checked while
        // System updates are mixed in.
        std::vector<Change> of;
        for (const Change& change : changes)
            if (change.topic == topic) of.push_back(change);
        return of;
    }
};

// Wraps a literal in an engaged optional so expectations compare directly with Request's
// std::optional result, where an unknown item gives std::nullopt.
std::optional<std::string> text(const char* value) {
    return std::string(value);
}

TEST(LiveValueServer, ADocumentTopicOffersNoSignalAndNoNameUntilTheFirstRecord) {
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("Cold store.vtd", {0, 4}));

    // Channel numbers are published from 1: channel 0 is Val1/Name1.
    EXPECT_EQ(server.itemNames("Cold store.vtd"),
              (std::vector<std::string>{"Val1", "Name1", "Val5", "Name5"}));
    // Item names match exactly and only for added channels: "val1" differs in case, Val0 is below
    // the first number, and Val2 and Name6 belong to channels 1 and 5, which were never added.
    const struct {
        const char* item;
        std::optional<std::string> expected;
    } cases[] = {
        {"Val1", text("NoSignal")}, {"Name1", text("NoName")}, {"Val5", text("NoSignal")},
        {"Name5", text("NoName")},  {"Val0", std::nullopt},    {"Val2", std::nullopt},
        {"Name6", std::nullopt},    {"val1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server.Request("Cold store.vtd", c.item), c.expected) << c.item;

    // The channel is given zero-based (0), and one call sets both Val1 and Name1.
    ASSERT_TRUE(server.UpdateChannelItems("Cold store.vtd", 0, "4.5", "Freezer"));
    EXPECT_EQ(server.Request("Cold store.vtd", "Val1"), text("4.5"));
    EXPECT_EQ(server.Request("Cold store.vtd", "Name1"), text("Freezer"));
    // The other channel is untouched.
    EXPECT_EQ(server.Request("Cold store.vtd", "Val5"), text("NoSignal"));
}

TEST(LiveValueServer, UnknownTopicsAndItemsGiveNothing) {
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("A.vtd", {0}));
    EXPECT_EQ(server.Request("B.vtd", "Val1"), std::nullopt);
    // "System" exists but has no channel items, so Val1 there is unknown too.
    EXPECT_EQ(server.Request("System", "Val1"), std::nullopt);
    // System item names are not offered on document topics.
    EXPECT_EQ(server.Request("A.vtd", "Topics"), std::nullopt);
    EXPECT_TRUE(server.itemNames("B.vtd").empty());
    // An update for a topic or channel that is not there changes nothing.
    EXPECT_FALSE(server.UpdateChannelItems("B.vtd", 0, "1.0", "X"));
    // Channel 3 is not one of A.vtd's channels, so the update is refused even though the topic
    // exists.
    EXPECT_FALSE(server.UpdateChannelItems("A.vtd", 3, "1.0", "X"));
    // The refused updates leave the topic's real channel at its initial text.
    EXPECT_EQ(server.Request("A.vtd", "Val1"), text("NoSignal"));
    // System always comes first, then documents in the order they were added.
    EXPECT_EQ(server.topicNames(), (std::vector<std::string>{"System", "A.vtd"}));
}

TEST(LiveValueServer, ATitleAddedTwiceKeepsOneTopicWithItsValues) {
    LiveValueServer server;
    RecordingSink sink;
    server.addSink(&sink);
    ASSERT_TRUE(server.AddDocumentTopic("A.vtd", {0}));
    ASSERT_TRUE(server.UpdateChannelItems("A.vtd", 0, "7.0", "Door"));
    // Snapshot of topicAdded calls so far, used to show that refused adds announce nothing.
    const std::size_t told = sink.added.size();

    // A second add with the same title is refused even with a different channel list; the topic
    // keeps its one channel and the value "7.0".
    EXPECT_FALSE(server.AddDocumentTopic("A.vtd", {0, 1}));
    // "System" is the server's own and never a document's.
    EXPECT_FALSE(server.AddDocumentTopic("System", {0}));

    EXPECT_EQ(server.topicNames(), (std::vector<std::string>{"System", "A.vtd"}));
    EXPECT_EQ(server.itemNames("A.vtd"), (std::vector<std::string>{"Val1", "Name1"}));
    EXPECT_EQ(server.Request("A.vtd", "Val1"), text("7.0"));
    EXPECT_EQ(sink.added.size(), told);
}

TEST(LiveValueServer, SystemItemsListTheTopicsAndItems) {
    LiveValueServer server;
    // The four system items, in this fixed order.
    EXPECT_EQ(server.itemNames("System"),
              (std::vector<std::string>{"Topics", "SysItems", "TopicItemList", "Formats"}));
    // With no documents, Topics lists only the server's own topic.
    EXPECT_EQ(server.Request("System", "Topics"), text("System"));
    EXPECT_EQ(server.Request("System", "SysItems"),
              text("Topics\tSysItems\tTopicItemList\tFormats"));
    EXPECT_EQ(server.Request("System", "Formats"), text("TEXT"));

    ASSERT_TRUE(server.AddDocumentTopic("Old.vtd", {0, 1}));
    ASSERT_TRUE(server.AddDocumentTopic("New.vtd", {1, 2}));
    // Topics in the order they came; each item name once.
    EXPECT_EQ(server.Request("System", "Topics"), text("System\tOld.vtd\tNew.vtd"));
    // Old.vtd gives Val1 to Val2 and New.vtd gives Val2 to Val3; the shared Val2/Name2 pair
    // appears once, which leaves three pairs. System's own items are not included.
    EXPECT_EQ(server.Request("System", "TopicItemList"),
              text("Val1\tName1\tVal2\tName2\tVal3\tName3"));

    // Removal drops the title from Topics, and its items stop answering.
    server.RemoveDocumentTopic("Old.vtd");
    EXPECT_EQ(server.Request("System", "Topics"), text("System\tNew.vtd"));
    EXPECT_EQ(server.Request("Old.vtd", "Val1"), std::nullopt);
}

TEST(LiveValueServer, EverySetReachesTheSinksAlsoWithTheSameText) {
    LiveValueServer server;
    RecordingSink sink;
    server.addSink(&sink);
    ASSERT_TRUE(server.AddDocumentTopic("A.vtd", {2}));
    // Adding the topic already told the sink about System item changes; clearing them leaves only
    // the channel updates below.
    sink.changes.clear();

    ASSERT_TRUE(server.UpdateChannelItems("A.vtd", 2, "5.0", "Chiller"));
    // Setting the same texts again is still told, so sinks cannot rely on each change differing
    // from the last; each update tells Val before Name.
    ASSERT_TRUE(server.UpdateChannelItems("A.vtd", 2, "5.0", "Chiller"));
    ASSERT_TRUE(server.UpdateChannelItems("A.vtd", 2, "5.5", "Chiller"));
    using C = RecordingSink::Change;
    EXPECT_EQ(sink.changes, (std::vector<C>{{"A.vtd", "Val3", "5.0"},
                                            {"A.vtd", "Name3", "Chiller"},
                                            {"A.vtd", "Val3", "5.0"},
                                            {"A.vtd", "Name3", "Chiller"},
                                            {"A.vtd", "Val3", "5.5"},
                                            {"A.vtd", "Name3", "Chiller"}}));

    // A removed sink hears no more.
    server.removeSink(&sink);
    ASSERT_TRUE(server.UpdateChannelItems("A.vtd", 2, "6.0", "Chiller"));
    // Still only the six changes from the three updates made before removal.
    EXPECT_EQ(sink.changes.size(), 6u);
}

TEST(LiveValueServer, SinksAreToldOfTopicsComingAndGoing) {
    LiveValueServer server;
    RecordingSink early;
    server.addSink(&early);
    // addSink tells the new sink about System at once, before any document exists.
    ASSERT_EQ(early.added.size(), 1u);
    EXPECT_EQ(early.added[0].first, "System");

    ASSERT_TRUE(server.AddDocumentTopic("A.vtd", {0}));
    ASSERT_EQ(early.added.size(), 2u);
    EXPECT_EQ(early.added[1].first, "A.vtd");
    // The new topic is announced with its initial texts, not empty ones.
    EXPECT_EQ(early.added[1].second, (Items{{"Val1", "NoSignal"}, {"Name1", "NoName"}}));
    // The system items follow the new topic.
    EXPECT_EQ(early.changesOf("System"),
              (std::vector<RecordingSink::Change>{
                  {"System", "Topics", "System\tA.vtd"},
                  {"System", "SysItems", "Topics\tSysItems\tTopicItemList\tFormats"},
                  {"System", "TopicItemList", "Val1\tName1"},
                  {"System", "Formats", "TEXT"}}));

    server.RemoveDocumentTopic("A.vtd");
    server.RemoveDocumentTopic("A.vtd");  // gone already: nothing more is told
    // Each removed title is told once, because the second removal finds nothing.
    EXPECT_EQ(early.removed, (std::vector<std::string>{"A.vtd"}));
}

TEST(LiveValueServer, ASinkAddedLateIsToldEveryTopicWithItsCurrentTexts) {
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("A.vtd", {0}));
    ASSERT_TRUE(server.AddDocumentTopic("B.vtd", {1}));
    ASSERT_TRUE(server.UpdateChannelItems("B.vtd", 1, "-18.0", "Freezer"));

    RecordingSink late;
    server.addSink(&late);
    server.addSink(&late);  // the same sink twice is told once
    // One announcement for System, then one for each document, in the order they were added.
    ASSERT_EQ(late.added.size(), 3u);
    EXPECT_EQ(late.added[0].first, "System");
    // System is replayed with texts that already reflect both documents.
    EXPECT_EQ(late.added[0].second[0], (LiveValueItem{"Topics", "System\tA.vtd\tB.vtd"}));
    EXPECT_EQ(late.added[1], (std::pair<std::string, Items>{
                                 "A.vtd", {{"Val1", "NoSignal"}, {"Name1", "NoName"}}}));
    // B.vtd carries the value set before the sink existed, so a late sink starts from current
    // state.
    EXPECT_EQ(late.added[2],
              (std::pair<std::string, Items>{"B.vtd", {{"Val2", "-18.0"}, {"Name2", "Freezer"}}}));
}

TEST(LiveValueServer, ARenamedTopicKeepsItsTexts) {
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("A.csv", {0}));
    ASSERT_TRUE(server.AddDocumentTopic("B.vtd", {1}));
    ASSERT_TRUE(server.UpdateChannelItems("A.csv", 0, "3.0", "Freezer"));
    RecordingSink sink;
    server.addSink(&sink);
    // Drops the replay that addSink gave, so only what renames announce remains.
    sink.added.clear();

    const struct {
        const char* from;
        const char* to;
        bool renamed;
    } refused[] = {
        {"C.csv", "C.vtd", false},   // no such topic
        {"A.csv", "B.vtd", false},   // taken by another recording
        {"A.csv", "System", false},  // the server's own
    };
    // Each refused rename returns false and changes nothing.
    for (const auto& c : refused)
        EXPECT_EQ(server.RenameDocumentTopic(c.from, c.to), c.renamed) << c.from << " " << c.to;
    // Refused renames tell the sinks nothing at all.
    EXPECT_TRUE(sink.added.empty());
    EXPECT_TRUE(sink.removed.empty());

    // The topic keeps its place ahead of B.vtd and its texts move with it. Sinks hear a removal of
    // the old title and an addition of the new one carrying the current texts.
    ASSERT_TRUE(server.RenameDocumentTopic("A.csv", "A.vtd"));
    EXPECT_EQ(server.topicNames(), (std::vector<std::string>{"System", "A.vtd", "B.vtd"}));
    EXPECT_EQ(server.Request("A.vtd", "Val1"), text("3.0"));
    EXPECT_EQ(server.Request("A.csv", "Val1"), std::nullopt);
    EXPECT_EQ(sink.removed, (std::vector<std::string>{"A.csv"}));
    ASSERT_EQ(sink.added.size(), 1u);
    EXPECT_EQ(sink.added[0],
              (std::pair<std::string, Items>{"A.vtd", {{"Val1", "3.0"}, {"Name1", "Freezer"}}}));
    EXPECT_EQ(server.Request("System", "Topics"), text("System\tA.vtd\tB.vtd"));
}

// A recording's topic: every channel with a channel number, its current value text.
TEST(LiveValueServer, ADocumentPublishesItsChannelsByChannelNumber) {
    // The document is given a fixed clock and a user, which its constructor requires.
    FixedClock clock{1'765'533'600};
    SilentUser user;
    Logdata doc(clock, user);
    doc.ResetData();
    test::AddChannels(doc.unit, {1, 1});
    // Channel numbers, not positions, decide the items: numbers 0 and 6 give Val1 and Val7.
    doc.unit.at(0).channelNumber = 0;
    doc.unit.at(1).channelNumber = 6;
    doc.unit.at(1).name = "Dairy";
    doc.title = "Live.vtd";

    LiveValueServer server;
    // This overload takes the topic title from doc.title and its channels from the document's
    // units.
    ASSERT_TRUE(server.AddDocumentTopic(doc));
    EXPECT_EQ(server.itemNames("Live.vtd"),
              (std::vector<std::string>{"Val1", "Name1", "Val7", "Name7"}));

    Sensor& dairy = doc.unit.at(1);
    dairy.currentCode = 1045;  // 4.5 degrees on a type 1 channel
    // The expected text comes from the sensor itself, so the test pins that the server publishes
    // what the sensor shows; the ASSERT_NE makes sure a real reading was produced.
    const std::string shown = dairy.CurrentValueText();
    ASSERT_NE(shown, "NoSignal");
    // The sensor overload finds the item pair from the sensor's channel number 6, which is
    // Val7/Name7.
    ASSERT_TRUE(server.UpdateChannelItems(doc, dairy));
    EXPECT_EQ(server.Request("Live.vtd", "Val7"), shown);
    EXPECT_EQ(server.Request("Live.vtd", "Name7"), text("Dairy"));
    EXPECT_EQ(server.Request("Live.vtd", "Val1"), text("NoSignal"));
}

}  // namespace
}  // namespace vantor
