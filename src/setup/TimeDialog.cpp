/*
 * Edits a time through six wrapping spin boxes, one per calendar part, with labels showing the
 * formatted date and time. Every change goes through time_: a hand edit joins the six boxes into
 * time_ and showTime splits it back into them. While running_ is set, a one-second timer refreshes
 * time_ from the clock. The free functions hold the arithmetic and the OK check and need no
 * window. accept refuses a start time through StartTimeRefusal, tells the user and stays open.
 */
#include "setup/TimeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/TextExport.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

enum Part { Seconds, Minutes, Hours, Day, Month, Year };

// A part's label text and its inclusive range; kRanges is indexed by Part.
struct PartRange {
    int label;
    int lo;
    int hi;
};

// Years before 1970 have no time value, so the year bar starts there.
constexpr PartRange kRanges[6] = {{str::SecondsLabel, 0, 59}, {str::MinutesLabel, 0, 59},
                                  {str::HoursLabel, 0, 23},   {str::DayLabel, 1, 31},
                                  {str::MonthLabel, 1, 12},   {str::YearLabel, 1970, 2099}};

}  // namespace

TimeParts SplitTime(Time t) {
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets: a tm_year of 124 and a tm_mon
    // of 0 give year 2024 and month 1.
    const std::tm tm = localCalendar(t);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Time JoinTime(const TimeParts& parts) {
    std::tm tm{};
    tm.tm_year = parts.year - 1900;
    tm.tm_mon = parts.month - 1;
    tm.tm_mday = parts.day;
    tm.tm_hour = parts.hour;
    tm.tm_min = parts.minute;
    tm.tm_sec = parts.second;
    // -1 marks daylight saving as unknown for the given date rather than forcing it on or off.
    tm.tm_isdst = -1;
    return fromLocalCalendar(tm);
}

int StepWrapped(int value, int step, int lo, int hi) {
    // Example: seconds 59 stepped by +1 gives (59 - 0 + 1) % 60 = 0. Year 1970 stepped by -1 gives
    // -1, which C++ % leaves negative, so adding the span of 130 yields 129 and the year 2099.
    const int span = hi - lo + 1;
    int offset = (value - lo + step) % span;
    if (offset < 0) offset += span;
    return lo + offset;
}

Time StartOfDay(Time t) {
    TimeParts parts = SplitTime(t);
    parts.hour = parts.minute = parts.second = 0;
    return JoinTime(parts);
}

bool YearFirst(const std::string& shortDateFormat) {
    return shortDateFormat == "yyyy-MM-dd";
}

// Order matters. With no limit nothing is checked, and a whole-day choice skips the past check.
// Example: allowedDelay 1800 and chosen - now of 3600 gives StartDelayTooLarge.
int StartTimeRefusal(Time chosen, Time now, Time allowedDelay, bool oneDayChosen) {
    if (allowedDelay == 0) return 0;
    if (chosen < now && !oneDayChosen) return str::StartTimeInPast;
    if (chosen - now > allowedDelay) return str::StartDelayTooLarge;
    return 0;
}

TimeDialog::TimeDialog(QWidget* parent, const std::string& caption, Time initial,
                       const Clock& clock, User& user, const std::string& shortDateFormat,
                       bool live, Time allowedDelay)
    : QDialog(parent),
      clock_(clock),
      user_(user),
      zoomStart_(caption == loadString(str::ZoomStartCaption)),
      live_(live),
      running_(live),
      allowedDelay_(allowedDelay),
      time_(live ? clock.now() : initial) {
    setWindowTitle(QString::fromLatin1(caption.c_str()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(caption.c_str()), this));

    auto* grid = new QGridLayout;
    // Time parts on the first row, date parts on the second, in the order of the
    // system's date format.
    const bool yearFirst = YearFirst(shortDateFormat);
    // Example: "yyyy-MM-dd" lays out Year, Month, Day on the date row; any other format gives Day,
    // Month, Year.
    const int dateOrder[3] = {yearFirst ? Year : Day, Month, yearFirst ? Day : Year};
    const int timeOrder[3] = {Hours, Minutes, Seconds};
    // Boxes are created in Part order so parts_ is indexed by Part. Their own wrapping handles the
    // arrows at the ends of a range.
    for (int i = 0; i < 6; ++i) {
        auto* box = new QSpinBox(this);
        box->setRange(kRanges[i].lo, kRanges[i].hi);
        box->setWrapping(true);
        box->setAccessibleName(qtString(kRanges[i].label));
        parts_[i] = box;
    }
    for (int c = 0; c < 3; ++c) {
        // Each part takes two grid columns, its label at 2c and its box at 2c+1.
        grid->addWidget(new QLabel(qtString(kRanges[timeOrder[c]].label), this), 0, 2 * c);
        grid->addWidget(parts_[timeOrder[c]], 0, 2 * c + 1);
        grid->addWidget(new QLabel(qtString(kRanges[dateOrder[c]].label), this), 1, 2 * c);
        grid->addWidget(parts_[dateOrder[c]], 1, 2 * c + 1);
    }
    layout->addLayout(grid);

    dateText_ = new QLabel(this);
    timeText_ = new QLabel(this);
    auto* shown = new QHBoxLayout;
    shown->addWidget(dateText_);
    shown->addWidget(timeText_);
    layout->addLayout(shown);
    dateFormat_ = DateFormat(false, shortDateFormat);

    clockButton_ = new QPushButton(this);
    // For a zoom start the button is shown and enabled from the start. Otherwise it shows only on
    // a live dialog and is enabled once a part has been moved by hand.
    if (zoomStart_) {
        clockButton_->setText(qtString(str::ShowOneDayButton));
    } else {
        clockButton_->setText(qtString(str::CurrentTimeButton));
        clockButton_->setVisible(live_);
        clockButton_->setEnabled(false);
    }
    layout->addWidget(clockButton_);
    connect(clockButton_, &QPushButton::clicked, this, [this] { clockButton(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TimeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TimeDialog::reject);
    layout->addWidget(buttons);

    for (QSpinBox* box : parts_) {
        // showTime sets the boxes itself. updating_ keeps those programmatic changes from stopping
        // the clock and from re-joining a half-updated set of parts.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (updating_) return;
            // A part moved by hand: the clock stops and may be restarted.
            running_ = false;
            if (!zoomStart_) clockButton_->setEnabled(true);
            TimeParts p;
            p.second = parts_[Seconds]->value();
            p.minute = parts_[Minutes]->value();
            p.hour = parts_[Hours]->value();
            p.day = parts_[Day]->value();
            p.month = parts_[Month]->value();
            p.year = parts_[Year]->value();
            // Joining and showing again normalises the boxes: day 31 with month 4 comes back as 1
            // May.
            time_ = JoinTime(p);
            showTime();
        });
    }

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { tick(); });
    // A non-live dialog starts its timer only when clockButton restarts the clock.
    if (live_) timer_->start();
    showTime();
}

void TimeDialog::setTime(Time t) {
    time_ = t;
    showTime();
}

void TimeDialog::stepPart(int part, int step) {
    if (part < 0 || part >= 6) return;
    const PartRange& r = kRanges[part];
    parts_[part]->setValue(StepWrapped(parts_[part]->value(), step, r.lo, r.hi));
}

void TimeDialog::clockButton() {
    if (zoomStart_) {
        // Show One Day stops the clock and moves to midnight of the shown day. oneDay_ later lets
        // accept take that midnight even though it is earlier than now.
        running_ = false;
        oneDay_ = true;
        setTime(StartOfDay(time_));
        return;
    }
    running_ = true;
    clockButton_->setEnabled(false);
    if (!timer_->isActive()) timer_->start();
    setTime(clock_.now());
}

void TimeDialog::tick() {
    // The timer keeps firing after a hand edit; its ticks are ignored while running_ is false.
    if (running_) setTime(clock_.now());
}

void TimeDialog::showTime() {
    const TimeParts p = SplitTime(time_);
    updating_ = true;
    parts_[Seconds]->setValue(p.second);
    parts_[Minutes]->setValue(p.minute);
    parts_[Hours]->setValue(p.hour);
    parts_[Day]->setValue(p.day);
    parts_[Month]->setValue(p.month);
    parts_[Year]->setValue(p.year);
    updating_ = false;
    dateText_->setText(QString::fromLatin1(formatLocalTime(dateFormat_.c_str(), time_).c_str()));
    timeText_->setText(QString::fromLatin1(formatLocalTime("%H:%M:%S", time_).c_str()));
}

void TimeDialog::accept() {
    const Time now = clock_.now();
    // A running clock shows now: the second it last ticked is not "earlier than now".
    if (running_) time_ = now;
    if (const int refusal = StartTimeRefusal(time_, now, allowedDelay_, oneDay_)) {
        user_.message(loadString(refusal));
        // After a refusal the dialog stays open showing now, and the clock is not restarted.
        setTime(now);
        return;
    }
    QDialog::accept();
}

}  // namespace vantor
