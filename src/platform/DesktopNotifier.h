#pragma once

#include <QDBusConnection>
#include <QString>

namespace vantor {

class Alarm;

// What the desktop shows for a new alarm.
struct AlarmNotice {
    QString summary;  // "Vantor alarm"
    // The alarm's kind with its channel, then the project, the recording's file and
    // the value, a line each; lines without a text are left out.
    QString body;
};

// The notice of an alarm. The name, kind and value are the program's Latin-1 texts; the
// file name is the file system's. A channel's name and value come from the alarm's
// document when the alarm does not carry them.
AlarmNotice AlarmNoticeOf(const Alarm& alarm);

// Shows new alarms in the desktop's notification area (org.freedesktop.Notifications
// on the session bus). Nothing is shown, and nothing is waited for, when no
// notification service is there.
class DesktopNotifier {
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    // Sends the notice without waiting for the service; false when there is no bus to
    // send it on.
    bool Notify(const Alarm& alarm) const;

private:
    QDBusConnection bus_;
};

}  // namespace vantor
