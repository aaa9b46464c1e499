#include "platform/PcClock.h"

#include <QDBusMessage>

namespace vantor {
namespace {

constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kPath = "/org/freedesktop/timedate1";
constexpr const char* kInterface = "org.freedesktop.timedate1";
// The consent dialog waits on the user: the call may take that long, and the window
// goes on painting meanwhile.
constexpr int kConsentTimeoutMs = 120'000;

}  // namespace

PcClock::PcClock(QDBusConnection bus) : bus_(std::move(bus)) {}

bool PcClock::Set(Time time, QString* error) const {
    auto fail = [error](const QString& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (!bus_.isConnected()) return fail(QStringLiteral("no system bus"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), QStringLiteral("SetTime"));
    // Microseconds since 1970, absolute (not relative), and the user may be asked.
    call << static_cast<qlonglong>(time) * 1'000'000 << false << true;
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, kConsentTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) return fail(reply.errorMessage());
    return true;
}

}  // namespace vantor
