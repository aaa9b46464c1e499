// The port of a conversation: opening and closing it through the slot table, the byte
// operations, and the waits that keep the window responsive and end on Cancel.
//
// Every wait runs on the link's own clock (the machine's on a real port, virtual time
// on a simulated line) in short slices; between slices the window is polled, so a
// click on Cancel ends any wait within one slice.

#include "comms/PortSession.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"

namespace vantor {

namespace {

// The window is polled at least this often during every wait.
constexpr Micros kPollSlice = Millis(10);
// A byte wait on any port but the modem's runs in slices of this length.
constexpr int kByteSliceMs = 100;
constexpr Millis kTxEmptyWait{200};
constexpr Millis kCloseSettle{200};
// Pacing unit: "ticks per unit" is the link clock's ticks per second / 66, and a unit
// of pace is ticksPerUnit * 66 / 1000 ticks, about a millisecond.
constexpr std::int64_t kClockTicksPerSecond = Micros::period::den;
// A byte needs at most 11 bit times (start, 8 data, 2 stop).
constexpr int kBitsPerByteMax = 11;
// PutByte's pace 0 stands for one unit: the settings hold no per-character delay.
constexpr int kDefaultPace = 1;
constexpr int kCountdownSteps = 20;

Millis ceilMillis(Micros t) {
    return std::chrono::ceil<Millis>(std::max(t, Micros(0)));
}

bool usesTwoStopBits(UnitType unitType) {
    return isRecorder(unitType) || unitType == UnitType::Repeater;
}

bool accepts(int b, int expected) {
    if (expected > 0) return b == expected;
    if (expected == 0) return true;
    return b != -expected;
}

int connectionText(ConnectionKind connection) {
    switch (connection) {
        case ConnectionKind::Cable:
            return str::ConnectionCable;
        case ConnectionKind::Radio:
            return str::ConnectionRadio;
        case ConnectionKind::Modem:
            return str::ConnectionModem;
        case ConnectionKind::Network:
            return str::ConnectionNetwork;
        default:
            return str::NoConnection;
    }
}

// The COM number in a unit's extra-port text ("COM5" → 5): the first run of digits,
// 0 when there is none or it is too long to be a port.
int portNumberIn(const std::string& text) {
    const auto first = std::find_if(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    int n = 0;
    for (auto it = first; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
        n = n * 10 + (*it - '0');
        if (n > 999) return 0;
    }
    return n;
}

bool validComNumber(int n) {
    return n >= 1 && n < PortTable::kSlots;
}

int randomPart() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 32767)(generator);
}

ByteResult received(int b) {
    return ByteResult{CommResult::Ok, b};
}

ByteResult failed(CommResult why) {
    return ByteResult{why, -1};
}

}  // namespace

int ExtraPortNumber(const std::string& text) {
    return portNumberIn(text);
}

PortSession::PortSession(CommContext& context, Logger& unit) : context_(context), unit_(unit) {
    txBuffer_.reserve(kTxBufferSize);
}

PortSession::~PortSession() {
    // A port the modem layer keeps for incoming calls stays with its slot.
    if (portOpen()) ClosePort(false);
}

bool PortSession::onCuPort() const {
    return comNumber_ != 0 && comNumber_ == context_.settings.cuPort;
}

bool PortSession::onModemPort() const {
    return comNumber_ != 0 && comNumber_ == context_.settings.modemPort;
}

int PortSession::chooseComNumber(bool forceSettings) const {
    const CommSettings& s = context_.settings;
    int n = s.cuPort;
    if (s.overridePort != 0 || unit_.unitType == UnitType::OverridePort)
        n = s.overridePort;
    else if (unit_.unitType == UnitType::XB)
        n = s.xbPort;
    else if (unit_.unitType == UnitType::XC)
        n = s.xcPort;

    if (!s.automatic() || forceSettings) {
        if (s.linkKind == ConnectionKind::Modem)
            n = s.modemPort;
        else if (s.linkKind == ConnectionKind::Network && !forceSettings)
            n = portNumberIn(unit_.extraPort);
    } else if (unit_.connection == ConnectionKind::Modem) {
        n = s.modemPort;
    } else if (unit_.connection == ConnectionKind::Network) {
        n = portNumberIn(unit_.extraPort);
    }
    return n;
}

// The slot may be shared with another session (a port kept open for incoming calls);
// when that session has closed it, this one's link is gone too.
bool PortSession::portOpen() {
    if (link_ != nullptr && (slot_ == nullptr || slot_->link.get() != link_)) link_ = nullptr;
    return link_ != nullptr;
}

// "COM1".."COM9" as ever; two-digit numbers are shown whole ("COM12").
std::string PortSession::portName() const {
    return formatString(str::ComPortName, {comNumber_});
}

// --- opening and closing ---------------------------------------------------------

CommResult PortSession::OpenLink(bool keepAlive, bool forceSettings,
                                 const FreshPortStep& onFreshPort) {
    SessionView& shown = view();
    comNumber_ = chooseComNumber(forceSettings);
    if (!validComNumber(comNumber_)) {
        // No slot for it: the same answer as a port that does not exist.
        slot_ = nullptr;
        link_ = nullptr;
        PortOpenError error;
        error.kind = PortOpenError::Kind::NotAvailable;
        reportOpenError(error);
        return CommResult::PortUnavailable;
    }
    slot_ = &context_.ports.slot(comNumber_);

    if (!slot_->running || slot_->link == nullptr) {
        slot_->baud = unit_.baudRate;
        if (const CommResult opened = OpenPort(); opened != CommResult::Ok) return opened;
        if (keepAlive) {
            if (context_.keepAliveTimers) context_.keepAliveTimers(false);
            if (onFreshPort) {
                if (const CommResult ready = onFreshPort(); ready != CommResult::Ok) {
                    ClosePort(true);
                    return ready;
                }
            }
            if (context_.keepAliveTimers) context_.keepAliveTimers(true);
        }
        ShowPortStatus();
    } else {
        link_ = slot_->link.get();
    }

    if (!windowReady_) {
        if (keepAlive) {
            const int title = onModemPort() ? str::AutoModemTitle : str::AutoReadingTitle;
            shown.setTitle(formatString(title, {comNumber_, slot_->baud}));
        } else {
            shown.setItemText(kItemConnection, loadString(str::ConnectionTo));
            shown.setItemText(kItemPortName, portName());
        }
        CalibrateTiming();
        ShowPortStatus();
        windowReady_ = true;
    }

    if (context_.keepAliveTimers) context_.keepAliveTimers(keepAlive);
    slot_->running = true;
    return CommResult::Ok;
}

CommResult PortSession::OpenPort() {
    if (!validComNumber(comNumber_)) return CommResult::PortUnavailable;
    slot_ = &context_.ports.slot(comNumber_);

    LineSettings line;
    line.baud = slot_->baud;
    line.stopBits = usesTwoStopBits(unit_.unitType) ? 2 : 1;

    PortOpenError error;
    std::unique_ptr<Link> opened = context_.ports.opener().open(comNumber_, line, error);
    if (opened == nullptr) {
        if (error.kind == PortOpenError::Kind::None) error.kind = PortOpenError::Kind::Other;
        reportOpenError(error);
        return CommResult::PortUnavailable;
    }
    slot_->link = std::move(opened);
    link_ = slot_->link.get();
    slot_->running = true;

    // DTR stays up on a network adaptor, which takes it as "terminal ready"; every
    // other device starts with both lines down until the preamble raises them.
    link_->setDtr(unit_.connection == ConnectionKind::Network);
    link_->setRts(false);
    if (!link_->setLine(line)) {
        if (interactive()) user().message(loadString(str::SetCommStateError));
        slot_->link.reset();
        slot_->running = false;
        link_ = nullptr;
        portOk_ = false;
        return CommResult::LineSettingsRefused;
    }
    return CommResult::Ok;
}

void PortSession::reportOpenError(const PortOpenError& error) {
    portOk_ = false;
    if (!interactive()) return;

    std::string name = portName();
    const std::string device =
        validComNumber(comNumber_) ? context_.ports.opener().deviceName(comNumber_) : "";
    if (!device.empty() && device != name)
        name = formatString(str::PortNameWithDevice, {name, device});

    std::string text;
    switch (error.kind) {
        case PortOpenError::Kind::NotAvailable:
            text = formatString(str::PortNotAvailable, {name});
            break;
        case PortOpenError::Kind::InUse:
            text = formatString(str::PortInUse, {name});
            break;
        case PortOpenError::Kind::NoPermission: {
            const std::string group = error.detail.empty()
                                          ? loadString(str::PortOwnerGroup)
                                          : formatString(str::PortGroupName, {error.detail});
            text = formatString(str::PortPermissionDenied, {name, group});
            break;
        }
        case PortOpenError::Kind::NotSerialPort:
            text = formatString(str::PortNotSerial, {name});
            break;
        case PortOpenError::Kind::Other:
        case PortOpenError::Kind::None:
            text = error.detail.empty()
                       ? formatString(str::PortOpenFailed, {error.code})
                       : formatString(str::PortOpenFailedBecause, {name, error.detail, error.code});
            break;
    }
    user().message(text);
}

void PortSession::ClosePort(bool hangUp) {
    if (!portOpen()) return;
    const UnitType type = unit_.unitType;
    if (type == UnitType::CollectionUnit || type == UnitType::LivePC) {
        if (!ReleaseModem(hangUp)) return;  // kept open for incoming calls
    }
    StopWait();

    link_->setBreak(false);
    link_->purgeRx();
    link_->purgeTx();
    txBuffer_.clear();
    if (isRecorder(type)) view().setItemText(kItemPortName, loadString(str::NoPortName));
    // The device settles before the port can be opened again.
    link_->sleep(kCloseSettle);

    slot_->link.reset();
    slot_->running = false;
    slot_ = nullptr;
    link_ = nullptr;
    ShowPortStatus();
    comNumber_ = 0;
    windowReady_ = false;
}

bool PortSession::ReleaseModem(bool hangUp) {
    StopWait();
    if (onModemPort()) {
        Delay(100);
        if (hangUp && context_.keepAliveTimers) context_.keepAliveTimers(false);
    }
    if (hangUp) return true;

    // Alarm calls and live data arrive on a port that stays open.
    const bool keepOpen = (context_.anyLiveDocument && context_.anyLiveDocument()) ||
                          (context_.anyAutoReadSlotInUse && context_.anyAutoReadSlotInUse());
    if (context_.keepAliveTimers) context_.keepAliveTimers(keepOpen);
    return !keepOpen;
}

// --- sending -------------------------------------------------------------------

void PortSession::PutByte(std::uint8_t b, int pace) {
    txBuffer_.push_back(b);
    ++txCount_;
    if (isRecorder(unit_.unitType)) {
        // Recorders take one character at a time.
        Flush();
        WaitTxEmpty();
        PaceDelay(pace == 0 ? kDefaultPace : pace);
    } else if (txBuffer_.size() >= kTxBufferSize) {
        Flush();
    }
}

void PortSession::Flush() {
    if (txBuffer_.empty()) return;
    if (portOpen()) {
        const std::size_t n = txBuffer_.size();
        WriteBytes(txBuffer_);  // a shortfall is not retried
        // Wait until the bytes are on the line, so that a purge of the transmit queue
        // that follows cannot drop them.
        const int baud = std::max(link_->line().baud, 300);
        const auto lineTime = Millis(static_cast<std::int64_t>(n) * kBitsPerByteMax * 1000 / baud);
        link_->drain(lineTime + kTxEmptyWait);
    }
    txBuffer_.clear();
}

CommResult PortSession::SendByteNow(std::uint8_t b) {
    if (cancelled()) return cancelCode_;
    Flush();  // what was queued goes first
    WriteBytes(std::span(&b, 1));
    ++txCount_;
    return CommResult::Ok;
}

std::size_t PortSession::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (!portOpen() || bytes.empty()) return 0;
    return link_->write(bytes);
}

bool PortSession::WaitTxEmpty() {
    if (!portOpen() || link_->txQueued() == 0) return false;
    return link_->drain(kTxEmptyWait);
}

// --- receiving -----------------------------------------------------------------

ByteResult PortSession::ReadByte() {
    if (cancelled()) return failed(cancelCode_);
    if (!portOpen()) return failed(CommResult::TimedOut);
    const int b = link_->readByte();
    if (b < 0) return failed(CommResult::TimedOut);
    rxByte_ = b;
    readSincePump_ = true;
    return received(b);
}

ByteResult PortSession::waitSlice(Micros deadline, int expected, bool& lastReadEmpty) {
    for (;;) {
        const ByteResult b = ReadByte();
        if (cancelled()) return failed(cancelCode_);
        if (!portOpen()) return failed(CommResult::TimedOut);  // closed by another session
        const Micros now = link_->now();
        if (b.ok()) {
            lastReadEmpty = false;
            if (accepts(b.value, expected)) return b;
            if (now >= deadline) return failed(CommResult::TimedOut);
            continue;
        }
        lastReadEmpty = true;
        if (now >= deadline) return failed(CommResult::TimedOut);
        link_->waitForData(ceilMillis(std::min(deadline - now, kPollSlice)));
        if (pollWindow() != CommResult::Ok) return failed(cancelCode_);
    }
}

ByteResult PortSession::WaitByte(int timeoutMs, int expected) {
    if (cancelled()) return failed(cancelCode_);
    if (!portOpen()) return failed(CommResult::TimedOut);
    bool lastReadEmpty = true;
    if (onModemPort() || timeoutMs <= 0)
        return waitSlice(link_->now() + Millis(std::max(timeoutMs, 0)), expected, lastReadEmpty);

    for (int left = timeoutMs; left > 0;) {
        left -= kByteSliceMs;
        if (!portOpen()) return failed(CommResult::TimedOut);
        const ByteResult r =
            waitSlice(link_->now() + Millis(kByteSliceMs), expected, lastReadEmpty);
        if (r.result != CommResult::TimedOut) return r;
        if (unit_.unitType == UnitType::CollectionUnit && lastReadEmpty) ClearAfterTimeout();
    }
    return failed(CommResult::TimedOut);
}

void PortSession::PurgeRx() {
    if (portOpen()) link_->purgeRx();
}

void PortSession::PurgeTx() {
    if (portOpen()) link_->purgeTx();
}

void PortSession::ClearAfterTimeout() {
    if (!portOpen()) return;
    const bool live = context_.anyLiveDocument && context_.anyLiveDocument();
    if (live || onCuPort()) PurgeRx();
}

// --- line controls ---------------------------------------------------------------

void PortSession::SetBreak() {
    if (!portOpen()) return;
    WaitTxEmpty();
    link_->setBreak(true);
}

void PortSession::ClearBreak() {
    if (portOpen()) link_->setBreak(false);
}

void PortSession::SetRts(bool on) {
    if (portOpen()) link_->setRts(on);
}

void PortSession::SetDtr(bool on) {
    if (portOpen()) link_->setDtr(on);
}

CommResult PortSession::ChangeBaud(int rate) {
    if (!portOpen()) return CommResult::PortUnavailable;
    const int old = slot_->baud;
    if (rate == 0) rate = old == 9600 ? 19200 : old == 19200 ? 9600 : 0;

    LineSettings line = link_->line();
    line.baud = rate;
    const bool ok = rate > 0 && link_->setLine(line);
    if (ok) {
        slot_->baud = rate;
        unit_.baudRate = rate;
    } else {
        line.baud = old;
        link_->setLine(line);
        slot_->baud = old;
        unit_.baudRate = old;
    }
    ShowPortStatus();
    return ok ? CommResult::Ok : CommResult::LineSettingsRefused;
}

// --- waiting -----------------------------------------------------------------------

void PortSession::StartWait(int ms) {
    if (!portOpen() || waiting_) return;
    waitUntil_ = link_->now() + Millis(std::max(ms, 0));
    waiting_ = true;
}

void PortSession::StopWait() {
    waiting_ = false;
}

// Handles what the window has waiting: a click on Cancel, and the wait timer running
// out. Never blocks.
CommResult PortSession::pollWindow() {
    if (view().pollCancel()) Cancel();
    if (waiting_ && (!portOpen() || link_->now() >= waitUntil_)) waiting_ = false;
    return cancelCode_;
}

// While a wait runs, pumping lets time pass until something could have happened: a
// byte arriving, the timer, or one poll slice. A caller that reads what arrived is
// not held up; one that only waits lets the slice pass.
void PortSession::idleInWait() {
    const Micros left = waitUntil_ - link_->now();
    if (left <= Micros(0)) return;
    const Micros step = std::min(left, kPollSlice);
    if (link_->rxAvailable() == 0 && step >= Millis(1))
        link_->waitForData(std::chrono::floor<Millis>(step));
    else if (link_->rxAvailable() == 0 || !readSincePump_)
        link_->sleep(step);
}

CommResult PortSession::PumpMessages() {
    if (pollWindow() != CommResult::Ok) return cancelCode_;
    if (waiting_ && portOpen()) {
        idleInWait();
        pollWindow();
    }
    readSincePump_ = false;
    return cancelCode_;
}

void PortSession::Delay(int ms) {
    StartWait(ms);
    while (waiting_ && PumpMessages() == CommResult::Ok) {
    }
    StopWait();
}

CommResult PortSession::CountdownWait(int ms) {
    SessionView& shown = view();
    shown.setItemText(kItemStatus, loadString(str::PleaseWait));
    const int stepMs = (ms + randomPart() / 300) / kCountdownSteps;
    // The bar runs from full to empty.
    shown.setProgress(100);
    for (int step = 1; step <= kCountdownSteps; ++step) {
        Delay(stepMs);
        if (cancelled()) return CommResult::Cancelled;
        shown.setProgress(100 - step * (100 / kCountdownSteps));
    }
    return CommResult::Ok;
}

int PortSession::msUntil(Micros deadline) {
    if (!portOpen()) return 0;
    const auto left = deadline - link_->now();
    if (left <= Micros(0)) return 0;
    return static_cast<int>((left.count() + 999) / 1000);
}

void PortSession::CalibrateTiming() {
    // The link clock is monotonic with microsecond ticks everywhere, so the
    // high-resolution branch always applies.
    ticksPerUnit = kClockTicksPerSecond / 66;
}

void PortSession::PaceDelay(int units) {
    if (!portOpen() || units <= 0) return;
    if (ticksPerUnit <= 0) CalibrateTiming();
    // Sleeping on the link clock rather than spinning: on a simulated line a spin
    // would never see time move.
    Micros left(ticksPerUnit * 66 / 1000 * units);
    while (left > Micros(0)) {
        const Micros step = std::min(left, kPollSlice);
        link_->sleep(step);
        left -= step;
        if (pollWindow() != CommResult::Ok || !portOpen()) return;
    }
}

// --- reporting ------------------------------------------------------------------------

void PortSession::ShowPortStatus() {
    std::string text;
    if (portOpen()) {
        text = formatString(str::PortStatusOpen,
                            {comNumber_, slot_->baud, loadString(connectionText(unit_.connection)),
                             context_.settings.runMode, static_cast<long long>(ticksPerUnit / 40)});
    } else {
        text = formatString(str::PortStatusClosed, {comNumber_});
    }
    view().setPortStatus(text);
}

void PortSession::Cancel() {
    cancelCode_ = CommResult::Cancelled;
    if (context_.settings.automaticMode != 2) return;
    if (!user().askYesNo(loadString(str::CancelReadingAllUnits))) return;
    if (context_.units == nullptr) return;
    for (std::size_t i = 0; i < context_.units->size(); ++i) context_.units->at(i).timerEvent = 0;
}

}  // namespace vantor
