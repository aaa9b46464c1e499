// The MQTT publisher against a real mosquitto broker that each test starts on a free
// port of 127.0.0.1; what the broker keeps is read back with mosquitto_sub.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QThread>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "monitoring/sharing/LiveValueServer.h"
#include "mqtt/TestBroker.h"
#include "platform/MqttPublisher.h"

namespace vantor::test {
namespace {

using Retained = TestBroker::Retained;

TEST(MqttTopic, ReservedCharactersOfALevelBecomeUnderscores) {
    const struct {
        const char* topic;
        const char* item;
        const char* expected;
    } cases[] = {
        {"Cold Room 1", "Val1", "vantor/Cold Room 1/Val1"},
        {"System", "TopicItemList", "vantor/System/TopicItemList"},
        {"Store/North", "Name12", "vantor/Store_North/Name12"},
        {"A+B#C", "Val2", "vantor/A_B_C/Val2"},
        {"//", "+#/", "vantor/__/___"},
        {"Kühlraum 3.vtd", "Val3", "vantor/Kühlraum 3.vtd/Val3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.topic) + " " + c.item);
        EXPECT_EQ(MqttPublisher::TopicOf(c.topic, c.item), c.expected);
    }
}

TEST(MqttUrl, HostPortAndTlsComeFromTheUrl) {
    using Broker = MqttPublisher::Broker;
    const struct {
        const char* url;
        std::optional<Broker> expected;
    } cases[] = {
        {"mqtt://broker.example", Broker{"broker.example", 1883, false}},
        {"mqtt://127.0.0.1:1884", Broker{"127.0.0.1", 1884, false}},
        {"mqtts://broker.example", Broker{"broker.example", 8883, true}},
        {"mqtts://broker.example:9999/", Broker{"broker.example", 9999, true}},
        {"mqtt://[::1]:1885", Broker{"::1", 1885, false}},
        {"", std::nullopt},
        {"broker.example", std::nullopt},
        {"http://broker.example", std::nullopt},
        {"mqtt://", std::nullopt},
        {"mqtt://broker.example:port", std::nullopt},
        {"mqtt://broker.example:70000", std::nullopt},
        {"mqtt://broker.example/topic", std::nullopt},
        {"mqtt://user:secret@broker.example", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::optional<Broker> got = MqttPublisher::ParseUrl(c.url);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

TEST(MqttUrl, ABadUrlDoesNotStartAndSaysWhy) {
    MqttPublisher publisher(MqttSettings{"tcp://127.0.0.1:1883", "", "", "", 0});
    std::string error;
    EXPECT_FALSE(publisher.start(&error));
    EXPECT_NE(error.find("tcp://127.0.0.1:1883"), std::string::npos) << error;
}

TEST(MqttClientId, TheConfiguredIdOrOneOfThisHostAndProcess) {
    EXPECT_EQ(MqttPublisher::ClientIdOf("station-7"), "station-7");
    const std::string made = MqttPublisher::ClientIdOf("");
    EXPECT_TRUE(made.starts_with("vantor-")) << made;
    EXPECT_TRUE(made.ends_with("-" + std::to_string(::getpid()))) << made;
    EXPECT_GT(made.size(), std::string("vantor--").size() + std::to_string(::getpid()).size());
}

class MqttBroker : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestBroker::installed()) GTEST_SKIP() << "mosquitto is not installed";
        ASSERT_NE(broker_.port(), 0);
    }

    MqttSettings settings() const {
        return MqttSettings{broker_.url().toStdString(), "", "", "", 0};
    }

    // The retained messages once `topic` holds `text` (or `seconds` passed).
    Retained waitForText(const QString& topic, const QByteArray& text, int seconds = 30) {
        return broker_.waitFor([&](const Retained& r) { return r.value(topic) == text; }, seconds);
    }

    // The retained messages once every topic holds its text (or `seconds` passed): after
    // a connect the publisher sends what it holds in an order of its own.
    using Expected = std::vector<std::pair<QString, QByteArray>>;
    Retained waitForAll(const Expected& expected, int seconds = 30) {
        return broker_.waitFor(
            [&](const Retained& now) {
                return std::all_of(expected.begin(), expected.end(), [&](const auto& item) {
                    return now.value(item.first) == item.second;
                });
            },
            seconds);
    }

    TestBroker broker_;
};

// Every item of every topic is retained, the title's reserved characters replaced;
// changed items follow, a removed topic leaves nothing behind, and a stop says
// "offline".
TEST_F(MqttBroker, ItemsAreRetainedAndAStopSaysOffline) {
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("Cold Room 1", {0, 2}));
    ASSERT_TRUE(server.AddDocumentTopic("North/Store+1", {0}));
    MqttPublisher publisher(settings());
    server.addSink(&publisher);
    std::string error;
    ASSERT_TRUE(publisher.start(&error)) << error;
    ASSERT_TRUE(server.UpdateChannelItems("Cold Room 1", 2, "-18.5", "Freezer"));

    const Expected expected = {
        {"vantor/status", "online"},
        {"vantor/Cold Room 1/Val1", "NoSignal"},
        {"vantor/Cold Room 1/Name1", "NoName"},
        {"vantor/Cold Room 1/Val3", "-18.5"},
        {"vantor/Cold Room 1/Name3", "Freezer"},
        {"vantor/North_Store_1/Val1", "NoSignal"},
        {"vantor/System/Topics", "System\tCold Room 1\tNorth/Store+1"},
        {"vantor/System/Formats", "TEXT"},
    };
    Retained r = waitForAll(expected);
    for (const auto& [topic, text] : expected) {
        SCOPED_TRACE(topic.toStdString());
        EXPECT_EQ(r.value(topic, "(missing)"), text);
    }

    server.RemoveDocumentTopic("North/Store+1");
    r = broker_.waitFor([](const Retained& now) {
        return !now.contains("vantor/North_Store_1/Val1") &&
               now.value("vantor/System/Topics") == "System\tCold Room 1";
    });
    EXPECT_FALSE(r.contains("vantor/North_Store_1/Val1"));
    EXPECT_FALSE(r.contains("vantor/North_Store_1/Name1"));
    EXPECT_EQ(r.value("vantor/System/Topics"), "System\tCold Room 1");
    EXPECT_EQ(r.value("vantor/Cold Room 1/Val3"), "-18.5");

    publisher.stop();
    // The stop is complete when it returns: the broker already has the word.
    EXPECT_EQ(broker_.retained().value("vantor/status"), "offline");
    server.removeSink(&publisher);
}

// A broker that comes after the publisher started, and one that restarts with nothing
// retained: each gets everything, texts changed while it was away included.
TEST_F(MqttBroker, APublisherCatchesUpWithEveryNewBroker) {
    LiveValueServer server;
    ASSERT_TRUE(server.AddDocumentTopic("Cold Room 1", {0}));
    MqttPublisher publisher(settings());
    server.addSink(&publisher);
    ASSERT_TRUE(publisher.start());  // nothing listens yet; the start does not wait
    ASSERT_TRUE(server.UpdateChannelItems("Cold Room 1", 0, "4.0", "Chiller"));

    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    Retained r = waitForAll({{"vantor/Cold Room 1/Val1", "4.0"},
                             {"vantor/Cold Room 1/Name1", "Chiller"},
                             {"vantor/status", "online"}});
    EXPECT_EQ(r.value("vantor/Cold Room 1/Val1"), "4.0");
    EXPECT_EQ(r.value("vantor/Cold Room 1/Name1"), "Chiller");
    EXPECT_EQ(r.value("vantor/status"), "online");

    broker_.stop();
    ASSERT_TRUE(server.UpdateChannelItems("Cold Room 1", 0, "5.5", "Chiller"));
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    r = waitForAll({{"vantor/Cold Room 1/Val1", "5.5"},
                    {"vantor/Cold Room 1/Name1", "Chiller"},
                    {"vantor/status", "online"},
                    {"vantor/System/Topics", "System\tCold Room 1"}});
    EXPECT_EQ(r.value("vantor/Cold Room 1/Val1"), "5.5");
    EXPECT_EQ(r.value("vantor/Cold Room 1/Name1"), "Chiller");
    EXPECT_EQ(r.value("vantor/status"), "online");
    EXPECT_EQ(r.value("vantor/System/Topics"), "System\tCold Room 1");
    server.removeSink(&publisher);
}

// A broker that lets only its users in gets the items of the user and password set,
// and nothing from a client that gives a wrong password.
TEST_F(MqttBroker, TheUserAndPasswordOfTheSettingsLogIn) {
    ASSERT_TRUE(broker_.requireLogin("station", "s3cret"));
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    const struct {
        const char* password;
        const char* value;
        bool lands;
    } cases[] = {{"wrong", "1.0", false}, {"s3cret", "2.0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        LiveValueServer server;
        ASSERT_TRUE(server.AddDocumentTopic("Cold Room 1", {0}));
        ASSERT_TRUE(server.UpdateChannelItems("Cold Room 1", 0, c.value, "Chiller"));
        MqttSettings login = settings();
        login.user = "station";
        login.password = c.password;
        MqttPublisher publisher(login);
        server.addSink(&publisher);
        ASSERT_TRUE(publisher.start());
        // A refused client tries again every few seconds: some of its attempts are
        // waited for.
        const Retained r = waitForText("vantor/Cold Room 1/Val1", c.value, c.lands ? 30 : 5);
        if (c.lands) {
            EXPECT_EQ(r.value("vantor/Cold Room 1/Val1"), c.value);
            EXPECT_EQ(r.value("vantor/status"), "online");
        } else {
            EXPECT_TRUE(r.isEmpty()) << QStringList(r.keys()).join(' ').toStdString();
        }
        server.removeSink(&publisher);
    }
}

// A broker that is never there: the publisher keeps trying in the background, takes
// its items all the same, and a stop ends it (the pause between attempts included)
// with nothing left behind for a broker that comes later.
TEST_F(MqttBroker, ABrokerThatNeverComesHoldsNothingUp) {
    for (const std::string& url :
         {broker_.url().toStdString(), std::string("mqtt://host.invalid")}) {
        SCOPED_TRACE(url);
        LiveValueServer server;
        ASSERT_TRUE(server.AddDocumentTopic("Cold Room 1", {0}));
        MqttPublisher publisher(MqttSettings{url, "", "", "", 0});
        server.addSink(&publisher);
        ASSERT_TRUE(publisher.start());
        // Long enough for the first attempt to fail and the pause to begin.
        QThread::msleep(1500);
        ASSERT_TRUE(server.UpdateChannelItems("Cold Room 1", 0, "4.0", "Chiller"));
        publisher.stop();
        server.removeSink(&publisher);
    }
    ASSERT_TRUE(broker_.start()) << broker_.log().toStdString();
    EXPECT_TRUE(broker_.retained().isEmpty());
}

}  // namespace
}  // namespace vantor::test
