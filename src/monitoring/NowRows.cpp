/*
 * Works out everything the current-readings view shows of one document's recording without drawing
 * it: the rows of the current zone from a top channel round to the one before it, each value
 * cell's text and colour, the header, the row sizes and the tool tips. Each zone walk goes back to
 * the document's display through ZoneChannels, so every call sees the channels selected at that
 * moment. The only state kept here is the top channel and the scroll position, which ResetTop sets
 * and moveTop keeps in step. Scroll and AlarmScroll take a new top first whenever the old one has
 * left the zone.
 */
#include "monitoring/NowRows.h"

#include <algorithm>
#include <set>

#include "base/LocalTime.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/AlarmHooks.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "sensors/ReadingCode.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

bool isDoor(const Sensor& sensor) {
    return sensor.type == SensorType::Door;
}
// An open door is treated as alarmed in Value: it shows red and blinks whatever its alarm state.
bool isOpenDoor(const Sensor& sensor) {
    return isDoor(sensor) && sensor.doorState != 0;
}
// Raised and ended alarms are the ones shown, acknowledged and given the cancel tool tip; a
// pending alarm is not.
bool isAlarmShown(int state) {
    return state == kAlarmRaised || state == kAlarmEnded;
}

// Markers (no signal, out of range, gap) are not readings and carry no alarm colour:
// a " ++++" must not come out blue as if it were below the low limit.
NowColour limitColour(const Sensor& sensor, int value) {
    if (!IsValidValue(value)) return NowColour::Black;
    // High is tested before low, so a value that is both above high and below low comes out red.
    if (value > sensor.highLimit) return NowColour::Red;
    if (value < sensor.lowLimit) return NowColour::Blue;
    return NowColour::Black;
}

// Blinking follows the local clock's second: even seconds show the highlight (white, or an ended
// alarm's peak value), odd seconds the normal cell.
bool evenSecond(Time now) {
    return localCalendar(now).tm_sec % 2 == 0;
}

}  // namespace

// Takes the top channel at once, which may change the document's scale channel (see ResetTop);
// only a reference to the document is kept, so it must outlive this object.
NowRows::NowRows(Logdata& doc) : doc_(doc) {
    ResetTop();
}

// --- the zone ------------------------------------------------------------------------

std::vector<Sensor*> NowRows::ZoneChannels() const {
    // A fresh list on each call; nothing here caches the zone.
    return doc_.display.ShownChannels(doc_.unit);
}

// Position by pointer identity; -1 when the pointer is not in the list.
int NowRows::zoneIndex(const Sensor* sensor, const std::vector<Sensor*>& zone) const {
    const auto found = std::find(zone.begin(), zone.end(), sensor);
    return found == zone.end() ? -1 : static_cast<int>(found - zone.begin());
}

Sensor* NowRows::FirstChannel() const {
    const std::vector<Sensor*> zone = ZoneChannels();
    if (zone.empty()) return nullptr;
    if (zoneIndex(doc_.display.scaleSensor, zone) >= 0) return doc_.display.scaleSensor;
    return zone.front();
}

Sensor* NowRows::NextChannel(const Sensor* from) const {
    const std::vector<Sensor*> zone = ZoneChannels();
    if (zone.empty()) return nullptr;
    const int at = zoneIndex(from, zone);
    // A pointer outside the zone steps to the zone's start; from the last channel the modulo wraps
    // to the first, e.g. index 4 of 5 gives (4 + 1) % 5 = 0.
    if (at < 0) return zone.front();
    return zone[static_cast<std::size_t>(at + 1) % zone.size()];
}

Sensor* NowRows::PreviousChannel(const Sensor* from) const {
    const std::vector<Sensor*> zone = ZoneChannels();
    if (zone.empty()) return nullptr;
    const int at = zoneIndex(from, zone);
    // Both the first channel (index 0) and a pointer outside the zone step back to the zone's
    // last.
    if (at <= 0) return zone.back();
    return zone[static_cast<std::size_t>(at - 1)];
}

std::vector<Sensor*> NowRows::Rows() const {
    std::vector<Sensor*> zone = ZoneChannels();
    // The rotation puts the top first and the channels before it at the end, e.g. zone A B C D
    // with top C gives C D A B; an index of 0 or -1 leaves the order as it is.
    const int at = zoneIndex(top_, zone);
    // A top channel that left the zone (channels selected again) shows the zone from
    // its start until the view takes a new top.
    if (at > 0) std::rotate(zone.begin(), zone.begin() + at, zone.end());
    return zone;
}

// --- scrolling -------------------------------------------------------------------------

void NowRows::ResetTop() {
    // A scale channel outside the zone is replaced by the zone's first channel before the top is
    // taken, so FirstChannel then returns that one.
    const std::vector<Sensor*> zone = ZoneChannels();
    if (!zone.empty() && zoneIndex(doc_.display.scaleSensor, zone) < 0)
        doc_.display.scaleSensor = zone.front();
    top_ = FirstChannel();
    // The position is 1-based; an empty zone gives a null top and index -1, which max turns into
    // position 1.
    scrollPosition_ = std::max(1, zoneIndex(top_, zone) + 1);
}

// The scroll position follows the channel numbers of the old and the new top,
// wrapping into 1 .. the zone's channel count.
void NowRows::moveTop(Sensor* newTop) {
    // Both top_ and newTop must be non-null. The step is the difference of channel numbers, and a
    // result past either end is set to 1 or to the count, e.g. count 5, position 5 and a step of
    // +1 gives 6, which becomes 1.
    const int count = static_cast<int>(ZoneChannels().size());
    const int step = newTop->channelNumber - top_->channelNumber;
    scrollPosition_ += step;
    if (scrollPosition_ > count) scrollPosition_ = 1;
    if (scrollPosition_ < 1) scrollPosition_ = count;
    top_ = newTop;
}

bool NowRows::Scroll(ScrollCode code, int newPosition) {
    const std::vector<Sensor*> zone = ZoneChannels();
    // An empty zone scrolls nothing and leaves the top as it is.
    if (zone.empty()) return false;
    // Replacing a top that left the zone first makes the steps below start from a zone member.
    if (zoneIndex(top_, zone) < 0) ResetTop();

    Sensor* target = top_;
    switch (code) {
        // Line down and page down both move exactly one channel; every code other than these and
        // the thumb codes moves one channel back.
        case ScrollCode::LineDown:
        case ScrollCode::PageDown:
            target = NextChannel(top_);
            break;
        case ScrollCode::ThumbTrack:
        case ScrollCode::ThumbPosition: {
            // The thumb lands where it was dropped: one channel per position.
            int steps = newPosition - scrollPosition_;
            for (; steps > 0; --steps) target = NextChannel(target);
            for (; steps < 0; ++steps) target = PreviousChannel(target);
            break;
        }
        default:
            target = PreviousChannel(top_);
            break;
    }
    // A one-channel zone, or a thumb that comes back round to the top, moves nothing and reports
    // false.
    if (target == top_) return false;
    moveTop(target);
    return true;
}

AlarmScrollAction NowRows::AlarmScroll(int rowsThatFit) {
    // Resetting here matters because Rows would otherwise start at the zone's first channel while
    // top_ stays outside the zone.
    if (zoneIndex(top_, ZoneChannels()) < 0) ResetTop();
    const std::vector<Sensor*> rows = Rows();
    // Fewer rows than fit means no alarm scroll; an equal count still scrolls, as the header takes
    // one of the fitted rows.
    if (rows.empty() || static_cast<int>(rows.size()) < rowsThatFit) return AlarmScrollAction::None;

    // The search runs from the top, so a top with a shown alarm is itself the first found.
    const auto alarmed = std::find_if(
        rows.begin(), rows.end(), [](const Sensor* s) { return isAlarmShown(s->alarmState()); });
    if (alarmed != rows.end()) {
        Sensor* found = *alarmed;
        // A critical channel at the top stays there until it is dealt with.
        if ((top_->alarmState() == kAlarmRaised || found->alarmState() == kAlarmEnded) &&
            top_->criticalAlarm == 0 && found != top_) {
            moveTop(found);
        }
    }
    // An alarmed top keeps the view still and only asks for a repaint, which carries the blinking;
    // otherwise the view moves one line down.
    if (isAlarmShown(top_->alarmState())) return AlarmScrollAction::Repaint;
    return Scroll(ScrollCode::LineDown) ? AlarmScrollAction::ScrolledRow : AlarmScrollAction::None;
}

// --- sizes -----------------------------------------------------------------------------

int NowRows::LongestName() const {
    // Starting at 13 keeps the value column's place for zones of short names; the length counts
    // the bytes of each name.
    int longest = kMinimumNameLength;
    for (const Sensor* sensor : ZoneChannels()) {
        longest = std::max(longest, static_cast<int>(sensor->name.size()));
    }
    return longest;
}

int NowRows::FittedFontHeight(int clientWidth, int longestName) {
    // Integer arithmetic: a width of 800 with a longest name of 15 gives 800 * 2 / 20 = 80.
    return clientWidth * 2 / (longestName + 5);
}

NowLayout NowRows::Layout(int rowHeight, int clientHeight) const {
    NowLayout layout;
    layout.rowHeight = rowHeight;
    // Example: row height 30 gives a character width of 20 and a name column at 20 * 11 / 2 = 110.
    layout.charWidth = rowHeight * 2 / 3;
    layout.nameColumn = layout.charWidth * 11 / 2;
    // A row under 6 pixels, or a client lower than two thirds of a row, returns the sizes with
    // every flag false.
    if (rowHeight < kMinimumRowHeight || clientHeight < rowHeight * 2 / 3) return layout;
    layout.drawable = true;
    layout.valuesDrawable = clientHeight >= kMinimumValuesHeight;
    layout.rowsThatFit = clientHeight / rowHeight;
    // An exact fit also counts as scrollable, matching AlarmScroll, which scrolls from an equal
    // count on.
    layout.scrollable = static_cast<int>(ZoneChannels().size()) >= layout.rowsThatFit;
    return layout;
}

Sensor* NowRows::ChannelAt(int y, int rowHeight) const {
    if (rowHeight <= 0 || y < 0) return nullptr;
    // Row 0 is the header, so y from 0 to rowHeight - 1 gives -1 and null; e.g. row height 20 and
    // y 45 gives 45 / 20 - 1 = 1, the second entry of Rows.
    const int row = y / rowHeight - 1;
    if (row < 0) return nullptr;
    const std::vector<Sensor*> rows = Rows();
    return row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : nullptr;
}

// --- texts -----------------------------------------------------------------------------

Time NowRows::EvaluationTime(Time now) const {
    return doc_.unit.live != 0 ? now : doc_.display.cursorTime;
}

NowHeader NowRows::Header(Time now, const std::string& shortDateFormat) const {
    const Time t = EvaluationTime(now);
    return {formatLocalTime(doc_.TimeFormat(), t),
            formatLocalTime(DateFormat(true, shortDateFormat).c_str(), t)};
}

NowValue NowRows::Value(Sensor& sensor, Time now) const {
    NowValue cell;
    // A recording that is not live shows the value at the view cursor, coloured by the limits
    // only, with no blink or beep.
    if (doc_.unit.live == 0) {
        const int value = doc_.viewCursor().CurrentValue(sensor);
        cell.colour = limitColour(sensor, value);
        cell.text = sensor.ValueText(value) + sensor.UnitText();
        return cell;
    }

    const int state = sensor.alarmState();
    const bool door = isDoor(sensor);
    const bool even = evenSecond(now);
    // An open door is red; otherwise a positive alarm state is red when the status has the
    // above-high bit, else blue, and state 0 stays black.
    if (isOpenDoor(sensor)) {
        cell.colour = NowColour::Red;
    } else if (state > 0) {
        cell.colour =
            (sensor.alarmStatus & Sensor::kAlarmAboveHigh) != 0 ? NowColour::Red : NowColour::Blue;
    }
    // Raised alarms and open doors blink: white on even seconds, and on odd seconds the beep is
    // asked for when the unit's beepOnAlarm is set.
    if (state == kAlarmRaised || isOpenDoor(sensor)) {
        if (even) {
            cell.colour = NowColour::White;
        } else {
            cell.beep = doc_.unit.beepOnAlarm != 0;
        }
    }
    const std::string units = door ? std::string() : sensor.UnitText();
    // An ended alarm on a channel that is not a door shows its peak value on even seconds,
    // coloured by its own limits; the colour chosen above is overwritten.
    if (state == kAlarmEnded && !door && even) {
        cell.colour = limitColour(sensor, sensor.peakValue);
        cell.text = sensor.ValueText(sensor.peakValue) + units;
        return cell;
    }
    if (door) {
        cell.text = loadString(sensor.doorState != 0 ? str::DoorOpen : str::DoorClosed);
    } else {
        // Doors show no units; other channels show their latest raw code, converted.
        cell.text = sensor.ValueText(sensor.Convert(sensor.latestCode)) + units;
    }
    return cell;
}

long NowRows::SecondsToNextLiveRecord(Time now) const {
    // Record r is taken at startTime + (r - 1) x interval, so the next one is due at
    // startTime + recordCount x interval.
    const Time due = doc_.startTime + static_cast<Time>(doc_.recordCount) * doc_.unit.interval;
    // A due time already past gives 0; e.g. start 1000, 3 records and interval 60 give due 1180,
    // which at 1150 leaves 30.
    return static_cast<long>(std::max<Time>(0, due - now));
}

std::string NowRows::TitleSuffix(Time now) const {
    // A live recording names both the zone and the seconds to its next record; otherwise the zone
    // is named only when the unit's channels lie in more than one zone.
    if (doc_.unit.live != 0) {
        return formatString(str::LiveZoneNextDue,
                            {static_cast<long long>(doc_.display.currentZone),
                             static_cast<long long>(SecondsToNextLiveRecord(now))});
    }
    std::set<int> zones;
    for (std::size_t i = 0; i < doc_.unit.size(); ++i) zones.insert(doc_.unit.at(i).zone);
    if (zones.size() > 1) {
        return formatString(str::ZoneFormat, {static_cast<long long>(doc_.display.currentZone)});
    }
    return {};
}

std::string NowRows::Tooltip(const Sensor* sensor, int cuPort) const {
    // While not live, a negative cuPort gives no tool tip.
    if (sensor == nullptr || (doc_.unit.live == 0 && cuPort < 0)) return {};
    const int state = sensor->alarmState();
    if (isAlarmShown(state)) return loadString(str::ClickToCancelAlarm);
    // A pending alarm shows its delayCount as the minutes.
    if (state == kAlarmPending) {
        return formatString(str::AlarmForMinutes, {static_cast<long long>(sensor->delayCount)});
    }
    return {};
}

// --- acknowledging ----------------------------------------------------------------------

bool NowRows::CanAcknowledge(const Sensor& sensor) {
    return isAlarmShown(sensor.alarmState());
}

std::string NowRows::AcknowledgeQuestion(const Sensor& sensor) {
    return formatString(str::AcknowledgeAlarmOn, {sensor.name});
}

void NowRows::Acknowledge(Sensor& sensor, Time now) {
    // The channel is acknowledged even when no record is found; a null from FindLatest leaves the
    // alarm records unchanged.
    sensor.Acknowledge();
    if (Alarm* record = doc_.alarms.FindLatest(sensor.channelNumber, now)) {
        record->acknowledgedTime = now;
    }
}

}  // namespace vantor
