#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "comms/ScriptedDevice.h"
#include "platform/PtyDeviceHost.h"

namespace vantor::test {

// A scripted device behind a real pseudo-terminal, served from a thread of its own
// until this goes: the program opens path() as it opens a serial port. The device
// belongs to the serving thread while it runs; give it its rules before.
class ScriptedUnitOnPty {
public:
    explicit ScriptedUnitOnPty(ScriptedDevice& device) : host_(device) {
        std::string why;
        opened_ = host_.open(why);
        EXPECT_TRUE(opened_) << why;
        if (opened_) serving_ = std::thread([this] { host_.run(); });
    }
    ~ScriptedUnitOnPty() {
        host_.stop();
        if (serving_.joinable()) serving_.join();
    }
    ScriptedUnitOnPty(const ScriptedUnitOnPty&) = delete;
    ScriptedUnitOnPty& operator=(const ScriptedUnitOnPty&) = delete;

    const std::string& path() const { return host_.slavePath(); }

private:
    PtyDeviceHost host_;
    bool opened_ = false;
    std::thread serving_;
};

}  // namespace vantor::test
