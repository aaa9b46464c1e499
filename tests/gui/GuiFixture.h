#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/Clock.h"
#include "base/MemoryStore.h"
#include "base/User.h"

namespace vantor::test {

// A main window over an in-memory settings store and a temporary App Directory,
// telling the user through a RecordingUser (answers No unless told).
class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() : app(store, dir.path().toStdString(), user, clock) {
        app.LoadState();
        frame = std::make_unique<CMainFrame>(app);
        frame->resize(1000, 700);
        frame->show();
    }

    QTemporaryDir dir;
    MemoryStore store;
    RecordingUser user;
    FixedClock clock{1'700'000'000};
    CMonitorApp app;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace vantor::test
