/*
 * Tests that LiveValueBus publishes a LiveValueServer's topics and items on the session bus, under
 * a service name derived from the application name. The fixture adds one document topic and
 * registers the bus as a sink of the server before each test; TearDown stops the bus and drops any
 * extra connection. Methods are called through dbus-send as a separate process while this thread
 * keeps handling events, so the service can answer. Signals are watched through a second named
 * connection that feeds a LiveValueListener. A name already held by another connection must make
 * start fail until that name is released.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <memory>
#include <vector>

#include "BusWait.h"
#include "platform/LiveValueBus.h"

namespace vantor {

// Another program's view of the bus: the signals it receives on a connection of its own.
class LiveValueListener : public QObject {
    Q_OBJECT

public:
    // Each change is stored as one joined string, so a whole sequence can be compared against a
    // single list in the order it arrived.
    QStringList changes;  // "topic|item|text"
    QStringList added;

public slots:
    void itemChanged(const QString& topic, const QString& item, const QString& text) {
        changes << topic + u'|' + item + u'|' + text;
    }
    void topicAdded(const QString& topic) { added << topic; }
};

namespace {

// This is the name ServiceName gives for the application name "Vantor", and the test run's bus is
// expected to use it.
const QString kService = QStringLiteral("org.vantor.Vantor");

// What a command-line client prints and whether it succeeded.
struct ClientResult {
    // This is true only when dbus-send exited normally with code 0. A D-Bus error reply makes
    // dbus-send exit nonzero and print the error name to standard error, which lands in err.
    bool ok = false;
    QString out;
    QString err;
};

// A call by dbus-send, as a separate process; the service answers from this event loop
// meanwhile.
ClientResult callByDbusSend(const QString& method, const QStringList& arguments) {
    // Every argument gets the "string:" type prefix, so only methods whose parameters are all
    // strings can be called this way.
    QStringList args{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                     QStringLiteral("--dest=") + kService, QStringLiteral("/LiveValues"),
                     QStringLiteral("org.vantor.LiveValues.") + method};
    for (const QString& argument : arguments) args << QStringLiteral("string:") + argument;
    QProcess client;
    client.start(QStringLiteral("dbus-send"), args);
    if (!client.waitForStarted()) return {false, {}, QStringLiteral("dbus-send did not start")};
    // A blocking wait for the process would stop the events the service needs in order to reply,
    // and the client would then never finish.
    test::RunEventsUntil([&] { return client.state() == QProcess::NotRunning; });
    // Both streams are read only after the process has ended, so all of its output is already
    // buffered.
    return {client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
            QString::fromUtf8(client.readAllStandardOutput()),
            QString::fromUtf8(client.readAllStandardError())};
}

// The strings of a reply as dbus-send prints them: `string "..."` lines.
QStringList replyStrings(const QString& printed) {
    QStringList strings;
    for (QString line : printed.split(u'\n')) {
        line = line.trimmed();
        // For example, the trimmed line `string "Val1"` has 13 characters, and mid(8, 4) drops the
        // 8-character prefix and the closing quote, leaving Val1. Lines of other kinds, such as
        // the method return header, are skipped.
        if (line.startsWith(QStringLiteral("string \"")) && line.endsWith(u'"'))
            strings << line.mid(8, line.size() - 9);
    }
    return strings;
}

class LiveValueBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus; run under dbus-run-session";
        // The tests below read channel 0 as the items Val1 and Name1, and channel 2 as Val3 and
        // Name3. Channel 1 is left out, so Val2 is unknown.
        ASSERT_TRUE(server.AddDocumentTopic("Cold store.vtd", {0, 2}));
        // The sink is registered before any start, so every update made after bus.start() reaches
        // the bus.
        server.addSink(&bus);
    }

    // The subscription goes through a connection of its own, as another process would make it. A
    // failing ASSERT here returns only from this helper, not from the test.
    void listen(LiveValueListener& listener, const char* connection) {
        // Remembered so that TearDown disconnects this connection even when the test fails
        // partway.
        client_ = connection;
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
        ASSERT_TRUE(other.connect(kService, QStringLiteral("/LiveValues"),
                                  QStringLiteral("org.vantor.LiveValues"),
                                  QStringLiteral("ItemChanged"), &listener,
                                  SLOT(itemChanged(QString, QString, QString))));
        ASSERT_TRUE(other.connect(
            kService, QStringLiteral("/LiveValues"), QStringLiteral("org.vantor.LiveValues"),
            QStringLiteral("TopicAdded"), &listener, SLOT(topicAdded(QString))));
    }

    void TearDown() override {
        bus.stop();
        if (!client_.isEmpty()) QDBusConnection::disconnectFromBus(client_);
    }

    // bus is built from server, and members are constructed in declaration order, so server must
    // stay declared first.
    LiveValueServer server;
    LiveValueBus bus{server};
    QString client_;
};

// Each character that is not a letter or digit becomes '_', as in "Vantor Test-2". A name that
// starts with a digit, or is empty, gets a leading '_', since a bus name element may not begin
// with a digit.
TEST_F(LiveValueBusTest, TheServiceNameComesFromTheApplicationName) {
    const struct {
        const char* application;
        const char* service;
    } cases[] = {
        {"Vantor", "org.vantor.Vantor"},
        {"Vantor Test-2", "org.vantor.Vantor_Test_2"},
        {"2nd", "org.vantor._2nd"},
        {"", "org.vantor._"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiveValueBus::ServiceName(c.application), QString::fromLatin1(c.service))
            << c.application;
    EXPECT_EQ(bus.serviceName(), kService);
}

// Before any update, values read NoSignal and names read NoName. Updating channel 0 changes only
// Val1 and Name1, so Val3 still reads NoSignal afterwards.
TEST_F(LiveValueBusTest, AClientReadsNoSignalFirstThenTheLatestValue) {
    ASSERT_EQ(bus.start(), std::nullopt);
    ASSERT_TRUE(bus.running());

    ClientResult topics = callByDbusSend(QStringLiteral("Topics"), {});
    ASSERT_TRUE(topics.ok) << qPrintable(topics.err);
    // The System topic comes first, ahead of the document topics in the order they were added.
    EXPECT_EQ(replyStrings(topics.out),
              (QStringList{QStringLiteral("System"), QStringLiteral("Cold store.vtd")}));
    ClientResult items =
        callByDbusSend(QStringLiteral("Items"), {QStringLiteral("Cold store.vtd")});
    ASSERT_TRUE(items.ok) << qPrintable(items.err);
    EXPECT_EQ(replyStrings(items.out),
              (QStringList{QStringLiteral("Val1"), QStringLiteral("Name1"), QStringLiteral("Val3"),
                           QStringLiteral("Name3")}));

    const struct {
        const char* item;
        const char* before;
        const char* after;
    } cases[] = {
        {"Val1", "NoSignal", "-18.5\u00B0C"},
        {"Name1", "NoName", "Freezer"},
        {"Val3", "NoSignal", "NoSignal"},
    };
    for (const auto& c : cases) {
        ClientResult read =
            callByDbusSend(QStringLiteral("Request"),
                           {QStringLiteral("Cold store.vtd"), QString::fromLatin1(c.item)});
        ASSERT_TRUE(read.ok) << c.item << ": " << qPrintable(read.err);
        EXPECT_EQ(replyStrings(read.out), QStringList{QString::fromLatin1(c.before)}) << c.item;
    }

    // The program's texts are Latin-1: the degree sign reaches the client as itself.
    ASSERT_TRUE(server.UpdateChannelItems("Cold store.vtd", 0,
                                          "-18.5\xB0"
                                          "C",
                                          "Freezer"));
    for (const auto& c : cases) {
        ClientResult read =
            callByDbusSend(QStringLiteral("Request"),
                           {QStringLiteral("Cold store.vtd"), QString::fromLatin1(c.item)});
        ASSERT_TRUE(read.ok) << c.item << ": " << qPrintable(read.err);
        // c.after is UTF-8 source text, so decoding it with fromUtf8 yields the same degree sign
        // that the Latin-1 update carried.
        EXPECT_EQ(replyStrings(read.out), QStringList{QString::fromUtf8(c.after)}) << c.item;
    }
}

// The cases cover an unknown document topic, a channel that was never added (Val2), an item that
// System does not have, and Items for an unknown topic. Each one must come back as InvalidArgs in
// dbus-send's error output.
TEST_F(LiveValueBusTest, UnknownTopicsAndItemsAreRefusedAsInvalidArguments) {
    ASSERT_EQ(bus.start(), std::nullopt);
    const struct {
        const char* method;
        QStringList arguments;
    } cases[] = {
        {"Request", {QStringLiteral("Warm store.vtd"), QStringLiteral("Val1")}},
        {"Request", {QStringLiteral("Cold store.vtd"), QStringLiteral("Val2")}},
        {"Request", {QStringLiteral("System"), QStringLiteral("Val1")}},
        {"Items", {QStringLiteral("Warm store.vtd")}},
    };
    for (const auto& c : cases) {
        ClientResult read = callByDbusSend(QString::fromLatin1(c.method), c.arguments);
        EXPECT_FALSE(read.ok) << c.method << " " << qPrintable(c.arguments.join(u','));
        EXPECT_TRUE(read.err.contains(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")))
            << qPrintable(read.err);
    }
}

TEST_F(LiveValueBusTest, EverySetIsSignalledToListeners) {
    ASSERT_EQ(bus.start(), std::nullopt);
    LiveValueListener listener;
    listen(listener, "live-value-listener");

    // The same values are set twice on purpose: each set must still produce its own pair of
    // ItemChanged signals, with no suppression of unchanged values.
    ASSERT_TRUE(server.UpdateChannelItems("Cold store.vtd", 2, "4.0", "Dairy"));
    ASSERT_TRUE(server.UpdateChannelItems("Cold store.vtd", 2, "4.0", "Dairy"));
    ASSERT_TRUE(server.AddDocumentTopic("Warm store.vtd", {1}));
    ASSERT_TRUE(test::RunEventsUntil([&] { return !listener.added.isEmpty(); }));

    // Signals keep their order on the bus: the topic came after the four sets.
    EXPECT_EQ(listener.changes.mid(0, 4),
              (QStringList{QStringLiteral("Cold store.vtd|Val3|4.0"),
                           QStringLiteral("Cold store.vtd|Name3|Dairy"),
                           QStringLiteral("Cold store.vtd|Val3|4.0"),
                           QStringLiteral("Cold store.vtd|Name3|Dairy")}));
    EXPECT_EQ(listener.added, QStringList{QStringLiteral("Warm store.vtd")});
    // The System Topics change gets a wait of its own, since its position among the changes is not
    // assumed. Its text lists every topic, separated by tabs.
    ASSERT_TRUE(test::RunEventsUntil([&] {
        return listener.changes.contains(
            QStringLiteral("System|Topics|System\tCold store.vtd\tWarm store.vtd"));
    }));
}

TEST_F(LiveValueBusTest, ANameOwnedByAnotherProgramFailsTheStart) {
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other-owner");
    // Recorded so that TearDown disconnects "other-owner" even if an assertion below fails.
    client_ = QStringLiteral("other-owner");
    ASSERT_TRUE(other.registerService(kService));

    // The name is already taken, so start must report AddressInUse, mention the service in its
    // message and leave the bus not running.
    const std::optional<QDBusError> error = bus.start();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->type(), QDBusError::AddressInUse);
    EXPECT_TRUE(error->message().contains(kService)) << qPrintable(error->message());
    EXPECT_FALSE(bus.running());

    // Once the name is free the service can start.
    ASSERT_TRUE(other.unregisterService(kService));
    EXPECT_EQ(bus.start(), std::nullopt);
    EXPECT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
    // stop releases the name, and the bus daemon's registry is checked to confirm it.
    bus.stop();
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
}

}  // namespace
}  // namespace vantor

#include "LiveValueBusTest.moc"
