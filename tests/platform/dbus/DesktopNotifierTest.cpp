/*
 * Checks that DesktopNotifier delivers an alarm to the org.freedesktop.Notifications service over
 * D-Bus, and that AlarmNoticeOf builds the notice text. The fixture exports FakeNotifications on a
 * second, named session-bus connection, so the notifier's call passes through the bus daemon. The
 * test then pumps events until the fake has recorded the call. Tests skip when no session bus
 * exists or another service already owns the name.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "BusWait.h"
#include "model/Alarm.h"
#include "platform/DesktopNotifier.h"

namespace vantor {

// A notification service that keeps what it is asked to show.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString application;
        QString summary;
        QString body;
    };
    std::vector<Call> calls;

public slots:
    // The returned count acts as the notification id, so the first call gets 1. The unnamed
    // parameters are ignored.
    uint Notify(const QString& application, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        calls.push_back({application, summary, body});
        return static_cast<uint>(calls.size());
    }
};

namespace {

const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");

// The fake service on a connection of its own, as another program on the bus would be.
class DesktopNotification : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus; run under dbus-run-session";
        // A connection of its own gives the fake its own unique name on the bus, apart from the
        // session connection the notifier uses.
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-notifications"));
        // registerService fails when the name is owned already, as on a normal desktop bus.
        if (!bus_->registerService(kServiceName))
            GTEST_SKIP() << "the bus has a notification service already; run under "
                            "dbus-run-session";
        ASSERT_TRUE(bus_->registerObject("/org/freedesktop/Notifications", &fake_,
                                         QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        // bus_ is still null when the test was skipped for lack of a bus.
        if (!bus_) return;
        bus_->unregisterObject("/org/freedesktop/Notifications");
        bus_->unregisterService(kServiceName);
        QDBusConnection::disconnectFromBus("fake-notifications");
    }

    FakeNotifications fake_;
    std::unique_ptr<QDBusConnection> bus_;
};

// Latin-1 program texts, a UTF-8 file name, and markup characters that must show as
// they are.
Alarm freezerAlarm() {
    Alarm alarm;
    alarm.kind = kAlarmKindAlarm;
    alarm.channel = 3;
    alarm.description = "Freezer 1";
    alarm.projectName =
        "K\xFChlhaus <Nord> & S\xFC"
        "d";
    alarm.fileName = "/data/K\xC3\xBChlhaus-2026.vtd";
    alarm.valueText =
        "-12.5\xB0"
        "C";
    return alarm;
}

TEST_F(DesktopNotification, NewAlarmIsShownWithItsKindProjectFileAndValue) {
    const DesktopNotifier notifier;
    ASSERT_TRUE(notifier.Notify(freezerAlarm()));
    // Notify returns before the call reaches the fake, so events are run until it is recorded.
    ASSERT_TRUE(test::RunEventsUntil([&] { return !fake_.calls.empty(); }));
    ASSERT_EQ(fake_.calls.size(), 1u);
    EXPECT_EQ(fake_.calls[0].application, "Vantor");
    EXPECT_EQ(fake_.calls[0].summary, "Vantor alarm");
    // The markup characters come out as entities. The Latin-1 project name and the UTF-8 file name
    // must both arrive as the UTF-8 text written here.
    EXPECT_EQ(fake_.calls[0].body, QString::fromUtf8("Alarm : Freezer 1\n"
                                                     "Project: Kühlhaus &lt;Nord&gt; &amp; Süd\n"
                                                     "File: /data/Kühlhaus-2026.vtd\n"
                                                     "Value: -12.5°C"));
}

// Without a notification service, or without a bus, nothing is shown and nothing waits.
TEST(DesktopNotifierWithoutService, DoesNothing) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus; run under dbus-run-session";
    // With no notification service, Notify still reports success. Only an unusable bus counts as
    // failure, as the next case shows.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.Notifications")));
    EXPECT_TRUE(DesktopNotifier().Notify(freezerAlarm()));

    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "no-bus");
    // A bus address that does not exist gives an unconnected connection, and Notify then returns
    // false.
    EXPECT_FALSE(DesktopNotifier(none).Notify(freezerAlarm()));
    QDBusConnection::disconnectFromBus("no-bus");
}

TEST(AlarmNotice, LeavesOutLinesWithoutText) {
    const struct {
        const char* name;
        Alarm alarm;
        const char* body;
    } cases[] = {
        {"failed reading",
         [] {
             Alarm a;
             a.kind = kAlarmKindFailedReading;
             return a;
         }(),
         "Failed Reading"},
        {"signals lost",
         [] {
             Alarm a;
             a.kind = kAlarmKindAllSignalsLost;
             a.projectName = "Store";
             return a;
         }(),
         "All signals lost\nProject: Store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlarmNotice notice = AlarmNoticeOf(c.alarm);
        EXPECT_EQ(notice.summary, "Vantor alarm");
        EXPECT_EQ(notice.body, c.body);
    }
}

}  // namespace
}  // namespace vantor

#include "DesktopNotifierTest.moc"
