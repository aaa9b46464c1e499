/*
 * Drives a LiveLink from two Qt timers owned by this object. The constructor points the
 * CommContext at the application's transmitters, units, remembered CU code and live-document test,
 * and starts the 1300 ms timer at once. The poll timer starts and stops only through the context's
 * keepAliveTimers callback, which the link calls. Open adds a recording to the collector and
 * starts the link on the first call that succeeds; Stopped and StopLive take away a recording or
 * the port. The copy of the communication settings is refreshed from the application before the
 * link starts, and its CU port on every live tick.
 */
#include "app/LiveCollectionWindow.h"

#include <QTimer>

#include "app/CMonitorApp.h"
#include "comms/cu/CuReporting.h"
#include "model/Logdata.h"

namespace vantor {

LiveCollectionWindow::LiveCollectionWindow(CMonitorApp& app, QObject* parent)
    : QObject(parent),
      app_(app),
      settings_(app.commSettings()),
      context_(app.ports(), settings_, app.user(), view_),
      link_(context_),
      timer_(new QTimer(this)),
      pollTimer_(new QTimer(this)) {
    context_.transmitters = &app.transmitters;
    context_.units = &app.units;
    context_.rememberedCuCode = app.settings.serialNumber;
    // A port kept for live data stays open while any recording is live.
    context_.anyLiveDocument = [this] { return app_.anyDocumentLive(); };
    // The link switches polling with this callback. Starting only an inactive timer matters
    // because QTimer::start on a running timer restarts it, which would keep pushing the next poll
    // back.
    context_.keepAliveTimers = [this](bool on) {
        if (on && !pollTimer_->isActive())
            pollTimer_->start(kPacketPollMs);
        else if (!on)
            pollTimer_->stop();
    };
    connect(timer_, &QTimer::timeout, this, [this] { OnLiveTimer(); });
    connect(pollTimer_, &QTimer::timeout, this, [this] { OnPollTimer(); });
    timer_->start(kTimerMs);
}

LiveCollectionWindow::~LiveCollectionWindow() {
    // The port closes with the link; nothing is polled meanwhile.
    context_.keepAliveTimers = nullptr;
    pollTimer_->stop();
}

bool LiveCollectionWindow::Open(Logdata& doc) {
    if (link_.collector().stopped()) return false;
    link_.collector().Add(doc);
    // Once the link has started, later recordings only join it. A failed start leaves started_
    // false, so the next Open tries again.
    if (started_) return true;
    settings_ = app_.commSettings();
    started_ = link_.StartLive();
    if (!started_) {
        link_.collector().Remove(&doc);
        return false;
    }
    // The start may have found or changed the unit's code in the context; it is written back into
    // the application settings.
    app_.settings.serialNumber = context_.rememberedCuCode;
    return true;
}

bool LiveCollectionWindow::Stopped(const Logdata* doc) {
    link_.collector().Remove(doc);
    return link_.collector().documents().empty();
}

void LiveCollectionWindow::StopLive() {
    link_.StopLive();
}

int LiveCollectionWindow::OnLiveTimer() {
    // A port chosen in the settings meanwhile is the one kept.
    settings_.cuPort = app_.settings.cuPort;
    return link_.OnLiveTimer(app_.clock().now(), app_.environment());
}

int LiveCollectionWindow::OnPollTimer() {
    return link_.OnPollTimer(app_.environment());
}

int LiveCollectionWindow::OnLiveReading(const Sensor& reading) {
    return link_.collector().OnLiveReading(reading, app_.environment());
}

}  // namespace vantor
