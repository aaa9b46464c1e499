#pragma once

#include <QDBusConnection>
#include <QString>

#include "base/Time.h"

namespace vantor {

// Sets the PC's clock through the system's time service (org.freedesktop.timedate1 on
// the system bus), which asks the desktop for the administrator's consent when the
// user may not set it alone. The program itself never needs the right to set the clock.
class PcClock {
public:
    explicit PcClock(QDBusConnection bus = QDBusConnection::systemBus());

    // Sets the clock to `time` (seconds since 1970, UTC), waiting for the service up to
    // the time the user takes to consent. False, with the reason in `error`, when the
    // service is missing or refused; the clock is then unchanged.
    bool Set(Time time, QString* error = nullptr) const;

private:
    QDBusConnection bus_;
};

}  // namespace vantor
