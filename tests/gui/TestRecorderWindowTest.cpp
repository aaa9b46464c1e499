// The "Test Recorder" window on the emulated collection unit behind a real
// pseudo-terminal: a test runs until Stop, or until the window is closed, and the
// window takes its buttons while the test runs.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <memory>

#include "app/TestRecorderWindow.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "comms/cu/CuRadioTests.h"
#include "gui/EventLoopWait.h"
#include "gui/GuiFixture.h"
#include "model/Logger.h"
#include "platform/QtText.h"
#include "sensors/UnitType.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

constexpr int kCuPort = 2;
constexpr int kEmulatedCode = 1234;

class TestRecorderWindowTest : public GuiFixture {
protected:
    TestRecorderWindowTest() {
        app.settings.cuPort = kCuPort;
        app.settings.comDevices[kCuPort - 1] = kEmulatedCuDevice;
    }

    std::unique_ptr<Logger> emulatedUnit() {
        auto unit = std::make_unique<Logger>();
        unit->unitType = UnitType::CollectionUnit;
        unit->serialNumber = kEmulatedCode;
        unit->connection = ConnectionKind::Cable;
        return unit;
    }
};

TEST_F(TestRecorderWindowTest, CharactersRunUntilStoppedOrClosed) {
    enum class End { StopButton, CloseWindow };
    for (End end : {End::StopButton, End::CloseWindow}) {
        SCOPED_TRACE(end == End::StopButton ? "Stop" : "close");
        TestRecorderWindow window(app, emulatedUnit(), frame.get());
        window.show();
        QPushButton* characters = window.findChild<QPushButton*>(QStringLiteral("characters"));
        QPushButton* stop = window.findChild<QPushButton*>(QStringLiteral("stopTest"));
        ASSERT_NE(characters, nullptr);
        ASSERT_NE(stop, nullptr);

        // While the test runs, a second test button does nothing and the window
        // shows what is being sent; then the test is ended.
        QString shownWhileRunning;
        bool ended = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (ended || !window.testRunning() || window.output().isEmpty()) return;
            shownWhileRunning = window.output();
            characters->click();  // ignored: a test is running
            ended = true;
            if (end == End::StopButton)
                stop->click();
            else
                window.close();
        });
        watcher.start(20);
        QTimer::singleShot(0, characters, [characters] { characters->click(); });
        ASSERT_TRUE(waitFor([&] { return ended && !window.testRunning(); }));

        EXPECT_EQ(shownWhileRunning.toStdString(),
                  formatString(str::TestReceiversSending, {kEmulatedCode}));
        EXPECT_TRUE(window.output().isEmpty());
        EXPECT_EQ(window.isVisible(), end == End::StopButton);
    }
}

TEST_F(TestRecorderWindowTest, StopWithoutATestEmptiesTheOutput) {
    TestRecorderWindow window(app, emulatedUnit(), frame.get());
    window.setItemText(kItemTestOutput, "12-34:56 ");
    EXPECT_EQ(window.output(), QStringLiteral("12-34:56 "));
    window.findChild<QPushButton*>(QStringLiteral("stopTest"))->click();
    EXPECT_TRUE(window.output().isEmpty());
}

}  // namespace
}  // namespace vantor::test
