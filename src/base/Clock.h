#pragma once

#include "base/Time.h"

namespace vantor {

// Where "now" comes from, so that tests can run at a time of their choosing.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Time now() const = 0;
};

// The machine's clock.
class SystemClock final : public Clock {
public:
    Time now() const override;
};

// A clock that stands still until it is moved.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Time t) : time_(t) {}
    Time now() const override { return time_; }
    void set(Time t) { time_ = t; }
    void advance(Time seconds) { time_ += seconds; }

private:
    Time time_;
};

}  // namespace vantor
