/*
 * Moves the set-up between a Logger and the sheet's pages. Load fills the pages from the unit; the
 * window or command line then edits them through the General Settings and Alarms methods;
 * WriteBack pushes them back into the unit, and Finish decides whether to send. WriteBack reports
 * changes through `track`, which only ever raises `setupChanged`. The interval, printer and period
 * arithmetic is delegated to the free functions of RecorderSheetPeriods, fed with this unit's
 * type, model byte and serial prefix. The first three channels stand for the internal, external
 * and door pages; `channel` gives null past the unit's size, so missing pages are skipped.
 */
#include "recorders/RecorderSheet.h"

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "recorders/RecorderSheetPeriods.h"
#include "sensors/Sensor.h"
#include "sheets/AlarmPresets.h"

namespace vantor {

namespace {

constexpr int kXcDelayMinutes = 10;  // an XC has no delay of its own to set

// Limits are edited in whole degrees on temperature channels: tenths rounded half
// away from zero.
int wholeFromTenths(int value) {
    // Integer division truncates toward zero, so adding 5 in the value's direction rounds half
    // away: 25 gives 3, -25 gives -3, 24 gives 2.
    return (value > 0 ? value + 5 : value - 5) / 10;
}

// Printer readings per stored printHours step on an XC.
int xcPrintStep(int modelByte) {
    return modelByte >= 80 ? 32 : 16;
}

}  // namespace

bool RecorderSheet::isXc() const {
    return unit_.unitType == UnitType::XC;
}

Sensor* RecorderSheet::channel(std::size_t position) const {
    return position < unit_.size() ? &unit_.at(position) : nullptr;
}

Sensor* RecorderSheet::alarmChannel() const {
    // Falls back to the first channel when no channel carries that number; on a unit with no
    // channels the result is null.
    Sensor* found = unit_.FindChannel(unit_.lastAlarmChannel);
    return found != nullptr ? found : channel(0);
}

template <typename T, typename U>
void RecorderSheet::track(T& field, const U& value) {
    // The value is first converted to the field's type, so the comparison is made in that type; a
    // value equal to the field leaves `setupChanged` as it was.
    const T changed = static_cast<T>(value);
    if (changed != field) setupChanged = true;
    field = changed;
}

void RecorderSheet::Load() {
    GeneralSettingsPage& g = generalPage;
    RecorderAlarmsPage& a = alarmsPage;
    g.description = unit_.projectName;
    g.operatorText = unit_.operatorName;
    // Under a minute the interval is shown in seconds; otherwise it is shown in whole minutes, so
    // 90 s appears as 1 minute.
    if (unit_.interval < 60) {
        g.secondsMode = 1;
        g.intervalValue = unit_.interval;
    } else {
        g.secondsMode = 0;
        g.intervalValue = unit_.interval / 60;
    }
    g.valueRecorded = unit_.xbSetupBits;
    // Only "no alarms" or "other" is chosen here; the frozen and chilled presets are recognised
    // later in ActivateAlarms.
    a.preset = unit_.showLimits <= 0 ? RecorderAlarmsPage::kNoAlarms : RecorderAlarmsPage::kOther;
    g.printReadings =
        isXc() ? (unit_.printHours + 1) * xcPrintStep(unit_.modelByte) : unit_.printHours;
    g.whenFull = unit_.modeFlag;
    g.printout = unit_.printoutOption != 0;

    Sensor* internal = channel(0);
    Sensor* external = channel(1);
    // This writes to the unit itself, and it must precede alarmChannel() so that the alarm pair is
    // taken from the external PT100.
    if (external != nullptr && external->type == SensorType::PT100) unit_.lastAlarmChannel = 1;
    const Sensor* alarm = alarmChannel();

    // A missing channel leaves its page and its used flag untouched; a channel counts as used only
    // when its stored type number is above zero.
    const auto loadPage = [](SensorTypePage& page, bool& used, const Sensor* sensor) {
        if (sensor == nullptr) return;
        page.sensorType = storedNumber(sensor->type);
        used = page.sensorType > 0;
        page.description = sensor->name;
    };
    loadPage(internalPage, g.internalUsed, internal);
    loadPage(externalPage, g.externalUsed, external);
    loadPage(doorPage, g.doorUsed, channel(2));

    // The channel number is copied even when no alarm channel exists and the rest is skipped.
    a.alarmChannel = unit_.lastAlarmChannel;
    if (alarm == nullptr) return;
    if (unit_.showLimits > 0) {
        a.highValue = alarm->highLimit;
        a.lowValue = alarm->lowLimit;
    } else {
        // Without shown limits the page starts from the internal channel's bounds times its scale,
        // whatever the alarm channel is.
        a.highValue = internal->upperBound() * internal->scale();
        a.lowValue = internal->lowerBound() * internal->scale();
    }
    // For example 235 tenths becomes 24 on these types.
    if (storedNumber(alarm->type) <= 10) {
        a.highValue = wholeFromTenths(a.highValue);
        a.lowValue = wholeFromTenths(a.lowValue);
    }
    a.scaleTop = alarm->upperBound();
    a.scaleBottom = alarm->lowerBound();
    a.sensorType = storedNumber(alarm->type);
    a.delayMinutes = isXc() ? kXcDelayMinutes : alarm->alarmDelay;
    a.externalLeds = unit_.xbSetupFlag != 0;
}

void RecorderSheet::WriteBack() {
    const GeneralSettingsPage& g = generalPage;
    RecorderAlarmsPage& a = alarmsPage;
    track(unit_.xbSetupBits, g.valueRecorded);
    // Set directly rather than through track, so a change of preset alone does not mark the set-up
    // changed.
    unit_.showLimits = a.preset == RecorderAlarmsPage::kNoAlarms ? 0 : 1;
    track(unit_.operatorName, g.operatorText);
    track(unit_.projectName, g.description);
    // Minutes go back to seconds: 5 in minutes mode stores 300.
    track(unit_.interval, g.secondsMode == 0 ? g.intervalValue * 60 : g.intervalValue);

    // The change is judged on the count of readings, before an XC's count becomes the
    // step the recorder stores.
    track(unit_.printHours, g.printReadings);
    if (isXc()) {
        // After tracking, an XC's count becomes its stored step, and zero elsewhere becomes 10
        // readings per channel, e.g. 30 on three channels.
        unit_.printHours = unit_.printHours / xcPrintStep(unit_.modelByte) - 1;
    } else if (unit_.printHours == 0) {
        unit_.printHours = 10 * unit_.ChannelCount();
    }
    track(unit_.modeFlag, g.whenFull);
    track(unit_.printoutOption, g.printout ? 1 : 0);
    track(unit_.lastAlarmChannel, a.alarmChannel);

    Sensor* internal = channel(0);
    const Sensor* alarm = alarmChannel();
    if (internal != nullptr && alarm != nullptr) {
        // With alarms off the limits become ten times the internal bounds, e.g. 100 and -50 give
        // 1000 and -500.
        if (unit_.showLimits == 0) {
            a.highValue = 10 * internal->upperBound();
            a.lowValue = 10 * internal->lowerBound();
        }
        // All three channels get the same pair, multiplied by the alarm channel's scale, and the
        // same delay; these writes bypass track.
        const int divisor = alarm->scale();
        for (std::size_t i = 0; i < 3; ++i) {
            Sensor* sensor = channel(i);
            if (sensor == nullptr) continue;
            sensor->highLimit = divisor * a.highValue;
            sensor->lowLimit = divisor * a.lowValue;
            sensor->alarmDelay = a.delayMinutes;
        }
    }
    // Limit changes themselves are not tracked; only a typed high limit marks the set-up changed.
    if (a.highEdited) setupChanged = true;
    track(unit_.xbSetupFlag, a.externalLeds ? 1 : 0);

    const SensorTypePage* pages[] = {&internalPage, &externalPage, &doorPage};
    for (std::size_t i = 0; i < 3; ++i) {
        Sensor* sensor = channel(i);
        if (sensor == nullptr) continue;
        track(sensor->type, fromStoredNumber<SensorType>(pages[i]->sensorType));
        const std::string old = sensor->name;
        // The change is judged on the name the sensor keeps after SetName, not on the page text.
        sensor->SetName(pages[i]->description);
        if (sensor->name != old) setupChanged = true;
    }
}

bool RecorderSheet::Finish(User& user, const std::function<bool()>& passwordAccepted) const {
    // The password is checked first and an empty callback skips it; without channels the user is
    // told and never asked to confirm.
    if (passwordAccepted && !passwordAccepted()) return false;
    if (unit_.ChannelCount() > 0) return user.askYesNo(loadString(str::ConfirmSendSettings));
    user.message(loadString(str::NoChannelsSet));
    return false;
}

void RecorderSheet::StepInterval(int step) {
    GeneralSettingsPage& g = generalPage;
    g.intervalValue =
        StepRecordingInterval(g.intervalValue, g.secondsMode == 1, unit_.unitType, step);
    // Over an hour in minutes "now" and "later" are not allowed, so the start is forced on the
    // hour before the printer count is re-limited.
    if (!StartNowOrLaterAllowed()) g.startChoice = kStartOnTheHour;
    RecomputePrinterPeriod();
}

void RecorderSheet::ChooseSeconds() {
    generalPage.secondsMode = 1;
    // Switching to seconds converts the number; switching to minutes keeps it, so 20 seconds
    // becomes 20 minutes.
    generalPage.intervalValue = IntervalInSeconds(generalPage.intervalValue, unit_.unitType);
    RecomputePrinterPeriod();
}

void RecorderSheet::ChooseMinutes() {
    generalPage.secondsMode = 0;
    RecomputePrinterPeriod();
}

bool RecorderSheet::StartNowOrLaterAllowed() const {
    return vantor::StartNowOrLaterAllowed(generalPage.intervalValue, generalPage.secondsMode == 1);
}

void RecorderSheet::ChooseStart(int choice, Time now) {
    generalPage.startChoice = choice;
    // kStartLater leaves `recordingStart` as it was.
    if (choice == kStartNow) generalPage.recordingStart = now;
    if (choice == kStartOnTheHour) generalPage.recordingStart = OnTheHour(now);
}

std::string RecorderSheet::IntervalUnitText() const {
    return loadString(generalPage.secondsMode == 1 ? str::Secs : str::Mins);
}

int RecorderSheet::Capacity() const {
    return RecorderCapacity(unit_.unitType, unit_.modelByte);
}

int RecorderSheet::Channels() const {
    const GeneralSettingsPage& g = generalPage;
    // The bools count as 0 or 1: internal and door in use give 2.
    const int inUse = int{g.internalUsed} + int{g.externalUsed} + int{g.doorUsed};
    return RecordingChannels(unit_.unitType, unit_.serialPrefix, inUse);
}

int RecorderSheet::SecondsPerReading() const {
    const GeneralSettingsPage& g = generalPage;
    return g.secondsMode == 1 ? g.intervalValue : g.intervalValue * 60;
}

std::string RecorderSheet::TotalPeriodText() const {
    return vantor::TotalPeriodText(TotalPeriodMinutes(Capacity(), SecondsPerReading(), Channels()));
}

void RecorderSheet::RecomputePrinterPeriod() {
    // Only lowers the count: an XB's 6656 readings allow at most 1664.
    const int quarter = Capacity() / 4;
    if (generalPage.printReadings > quarter) generalPage.printReadings = quarter;
}

void RecorderSheet::StepPrintReadings(int step) {
    generalPage.printReadings = vantor::StepPrintReadings(
        generalPage.printReadings, step, PrintBarRange(unit_.unitType, Capacity(), Channels()));
}

std::string RecorderSheet::PrintedPeriodText() const {
    // The product is taken in long long; e.g. 1664 readings x 600 s over 2 channels gives 499200
    // s.
    const long long seconds =
        static_cast<long long>(generalPage.printReadings) * SecondsPerReading() / Channels();
    return vantor::PrintedPeriodText(seconds);
}

std::optional<int> RecorderSheet::PrintProgressPercent() const {
    return vantor::PrintProgressPercent(generalPage.printReadings, Capacity());
}

bool RecorderSheet::ExternalPt100() const {
    return externalPage.sensorType == storedNumber(SensorType::PT100);
}

int RecorderSheet::pageType(int channel) const {
    // Any number other than 1 or 2 reads the internal page.
    if (channel == 1) return externalPage.sensorType;
    if (channel == 2) return doorPage.sensorType;
    return internalPage.sensorType;
}

std::array<bool, 3> RecorderSheet::AlarmChannelsInUse() const {
    if (unit_.unitType != UnitType::XB) return {false, false, false};
    // A PT100 on the external page leaves that channel as the only choice.
    if (ExternalPt100()) return {false, true, false};
    return {internalPage.sensorType > 0, externalPage.sensorType > 0, doorPage.sensorType > 0};
}

void RecorderSheet::ActivateAlarms() {
    RecorderAlarmsPage& a = alarmsPage;
    a.decimalMode = ExternalPt100();
    const std::array<bool, 3> inUse = AlarmChannelsInUse();
    // The default -1 is first brought to 0; the loop moves on at most three times, so with no
    // channel in use it returns to where it began.
    if (a.alarmChannel < 0 || a.alarmChannel > 2) a.alarmChannel = 0;
    for (int step = 0; step < 3 && !inUse[static_cast<std::size_t>(a.alarmChannel)]; ++step) {
        a.alarmChannel = (a.alarmChannel + 1) % 3;
    }
    ChooseAlarmChannel(a.alarmChannel);
    const SensorTypeInfo info =
        sensorTypeInfo(fromStoredNumber<SensorType>(a.sensorType), unit_.interval);
    a.scaleTop = info.upper;
    a.scaleBottom = info.lower;
    const AlarmLimits limits = ClampDoorLimits(a.sensorType, {a.highValue, a.lowValue});
    a.highValue = limits.high;
    a.lowValue = limits.low;
    // The preset is recognised from the clamped limits, not those typed.
    a.preset = static_cast<int>(RecognisePreset(limits, a.decimalMode, a.scaleTop, a.scaleBottom));
}

void RecorderSheet::ChooseAlarmChannel(int channel) {
    alarmsPage.alarmChannel = channel;
    alarmsPage.sensorType = pageType(channel);
}

}  // namespace vantor
