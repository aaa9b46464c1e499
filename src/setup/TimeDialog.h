#pragma once

#include <QDialog>
#include <string>

#include "base/Time.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace vantor {

class Clock;
class User;

// The calendar parts the dialog moves one at a time.
struct TimeParts {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The parts of a time in local time, and the time of parts (a day past the end of
// its month runs on into the next month).
TimeParts SplitTime(Time t);
Time JoinTime(const TimeParts& parts);

// One step of a part, wrapping from one end of lo..hi to the other.
int StepWrapped(int value, int step, int lo, int hi);

// Midnight (local time) of the day of `t`.
Time StartOfDay(Time t);

// True when the short-date format puts the year first ("yyyy-MM-dd"): the day and
// year bars then swap places.
bool YearFirst(const std::string& shortDateFormat);

// The check of a start time on OK: 0 when it may be taken, else the number of the
// message that refuses it. `allowedDelay` 0 means no limit and no check; a whole-day
// choice is never "earlier than now".
int StartTimeRefusal(Time chosen, Time now, Time allowedDelay, bool oneDayChosen);

// Chooses a date and time part by part: seconds, minutes, hours, day, month and year,
// each wrapping at the ends of its range. With `live` the time follows the clock
// until a part is moved. The caption of the zoom's start (str::ZoomStartCaption) turns
// the clock button into "Show One Day".
class TimeDialog : public QDialog {
    Q_OBJECT

public:
    TimeDialog(QWidget* parent, const std::string& caption, Time initial, const Clock& clock,
               User& user, const std::string& shortDateFormat, bool live = false,
               Time allowedDelay = 0);

    Time time() const { return time_; }
    void setTime(Time t);
    // "Show One Day" was used: the zoom is the whole day from midnight.
    bool oneDayChosen() const { return oneDay_; }
    bool clockRunning() const { return running_; }

    // Moves one part by `step` (the part's bar): 0 seconds, 1 minutes, 2 hours, 3 day,
    // 4 month, 5 year.
    void stepPart(int part, int step);
    // Button 40001: "Show One Day" for a zoom, otherwise restarts the clock.
    void clockButton();
    QPushButton* clockButtonWidget() const { return clockButton_; }
    QSpinBox* partBox(int part) const { return parts_[part]; }

    void accept() override;

private:
    void showTime();
    void tick();

    const Clock& clock_;
    User& user_;
    bool zoomStart_;
    bool live_;
    bool running_;
    bool oneDay_ = false;
    bool updating_ = false;
    Time allowedDelay_;
    Time time_;
    std::string dateFormat_;
    QSpinBox* parts_[6] = {};
    QLabel* dateText_ = nullptr;
    QLabel* timeText_ = nullptr;
    QPushButton* clockButton_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace vantor
