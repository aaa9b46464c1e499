/*
 * Tests PcClock::Set against a fake time service that is exported on the session bus through a
 * named connection of its own, so the clock reaches it as it would reach another program. The fake
 * records each SetTime call, or answers AccessDenied when refuse is set. The tests check that
 * seconds travel as absolute microseconds with interactive consent, that a refusal's message comes
 * back as the error, and that a missing service fails with some error text.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <memory>
#include <vector>

#include "platform/PcClock.h"

namespace vantor {

// The system's time service as far as the program uses it: it keeps what it is asked
// to set, or refuses as it does when the administrator's consent is not given.
class FakeTimeService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    struct Call {
        qlonglong microseconds;
        bool relative;
        bool interactive;
    };
    std::vector<Call> calls;
    bool refuse = false;

public slots:
    // ExportAllSlots exports this slot as the SetTime method, and its parameters match the
    // service's (xbb) signature.
    void SetTime(qlonglong microseconds, bool relative, bool interactive) {
        if (refuse) {
            // sendErrorReply from QDBusContext replaces the normal reply, so the caller receives
            // this error instead of success.
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                           QStringLiteral("Access denied"));
            return;
        }
        // Returning without an error lets Qt send the empty success reply.
        calls.push_back({microseconds, relative, interactive});
    }
};

namespace {

const QString kServiceName = QStringLiteral("org.freedesktop.timedate1");
const QString kConnection = QStringLiteral("fake-timedate");

class PcClockSetting : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus; run under dbus-run-session";
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection));
        ASSERT_TRUE(bus_->registerService(kServiceName));
        ASSERT_TRUE(bus_->registerObject("/org/freedesktop/timedate1", &fake_,
                                         QDBusConnection::ExportAllSlots));
    }
    void TearDown() override {
        // bus_ is still null when SetUp skipped the test, and then there is nothing to unregister.
        if (!bus_) return;
        bus_->unregisterObject("/org/freedesktop/timedate1");
        bus_->unregisterService(kServiceName);
        QDBusConnection::disconnectFromBus(kConnection);
    }

    FakeTimeService fake_;
    std::unique_ptr<QDBusConnection> bus_;
};

TEST_F(PcClockSetting, AsksTheTimeServiceForTheAbsoluteTimeWithConsent) {
    const PcClock clock(QDBusConnection::sessionBus());
    QString error;
    ASSERT_TRUE(clock.Set(1'765'000'000, &error)) << error.toStdString();
    ASSERT_EQ(fake_.calls.size(), 1u);
    // 1'765'000'000 seconds times 1'000'000 gives 1'765'000'000'000'000 microseconds.
    EXPECT_EQ(fake_.calls[0].microseconds, 1'765'000'000'000'000LL);
    EXPECT_FALSE(fake_.calls[0].relative);
    EXPECT_TRUE(fake_.calls[0].interactive);
}

TEST_F(PcClockSetting, ARefusalIsReportedWithItsReason) {
    fake_.refuse = true;
    const PcClock clock(QDBusConnection::sessionBus());
    QString error;
    EXPECT_FALSE(clock.Set(1'765'000'000, &error));
    EXPECT_EQ(error, QStringLiteral("Access denied"));
}

// A plain TEST has no fixture, so no fake is registered and any call to the service name goes
// unanswered.
TEST(PcClockWithoutService, FailsWithoutWaitingForever) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus; run under dbus-run-session";
    // Nobody owns the service name on this bus.
    const PcClock clock(QDBusConnection::sessionBus());
    QString error;
    EXPECT_FALSE(clock.Set(1'765'000'000, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace vantor

#include "PcClockTest.moc"
