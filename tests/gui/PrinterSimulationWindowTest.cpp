// The printer simulation window, opened by its key, listening to the printer line
// stand-in behind a real pseudo-terminal on the XB's port.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/PrinterSimulationWindow.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "emulators/PrinterOutput.h"
#include "gui/GuiFixture.h"
#include "platform/PtyDeviceHost.h"
#include "platform/QtText.h"

namespace vantor::test {
namespace {

// The XB's port as the settings number it; comDevices counts from zero, so the device for port 3
// goes into comDevices[kXbPort - 1], slot 2.
constexpr int kXbPort = 3;

// The printer line served from a thread of its own until this goes.
class PrinterOnPty {
public:
    // host_ is declared after printer_, so printer_ is already built when host_'s initialiser
    // takes it; swapping the two field declarations would hand host_ an unbuilt printer.
    explicit PrinterOnPty(PrinterOutputConfig config)
        : printer_(std::move(config)), host_(printer_) {
        std::string why;
        // open() fills in the reason only when it fails, and that reason is printed with the
        // failed expectation.
        EXPECT_TRUE(host_.open(why)) << why;
        // run() keeps serving on this thread until stop() is called; the lambda captures this, so
        // the object must outlive the thread, which the destructor's join() makes sure of.
        serving_ = std::thread([this] { host_.run(); });
    }
    ~PrinterOnPty() {
        // stop() has to come first: joining before it would wait on a run() that never returns.
        host_.stop();
        serving_.join();
    }
    // The slave side of the pseudo-terminal, the device name the window is given as the XB's port.
    const std::string& path() const { return host_.slavePath(); }

private:
    PrinterOutput printer_;
    PtyDeviceHost host_;
    // A std::thread still joinable when destroyed ends the program, so the destructor always joins
    // it.
    std::thread serving_;
};

// Three lines repeated every 200 ms with 5 ms between lines, so lines keep coming for as long as a
// test listens.
PrinterOutputConfig repeatedPrintout() {
    PrinterOutputConfig config;
    config.lines = {"Vantor No: 12-3456", "Name:   Cold store 2", "End of data"};
    config.repeat = true;
    config.every = Millis(200);
    config.linePause = Millis(5);
    return config;
}

// Copies the item texts in row order so a whole printout can be searched for as a run.
std::vector<std::string> shown(const QListWidget& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
    return lines;
}

class PrinterSimulationWindowTest : public GuiFixture {
protected:
    PrinterSimulationWindowTest() {
        app.settings.xbPort = kXbPort;
        // printer is a member, so it is constructed before this body runs and its path is already
        // valid here.
        app.settings.comDevices[kXbPort - 1] = printer.path();
    }

    // Ctrl+Alt+P on the main window.
    PrinterSimulationWindow* openByKey() {
        // The shortcut goes to the active window, so the frame is activated and waited for before
        // the key is sent.
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        // findChild gives nullptr when the key opened no window, which each test asserts against.
        return frame->findChild<PrinterSimulationWindow*>();
    }

    // Runs `step` every 10 ms while a button's listening runs, until it returns true.
    void whileListening(QPushButton* button, std::function<bool()> step) {
        // A local timer is enough: step can only run while click() handles events, which is where
        // the listening happens.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (step()) timer.stop();
        });
        timer.start(10);
        button->click();
    }

    PrinterOnPty printer{repeatedPrintout()};
};

TEST_F(PrinterSimulationWindowTest, StartListsThePrintedLinesUntilStop) {
    QPointer<PrinterSimulationWindow> window = openByKey();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), qtString(str::PrinterSimulationTitle));
    EXPECT_EQ(window->startButton()->text(), qtString(str::PrinterStart));

    QString captionWhileListening;
    whileListening(window->startButton(), [&] {
        captionWhileListening = window->startButton()->text();
        // Eight lines hold at least one whole three-line printout wherever in the cycle listening
        // began (a whole one appears within any five in a row), which the std::search below needs.
        if (window->list()->count() < 8) return false;
        // Clicked from inside the timer while still listening, so the caption read just above was
        // the Stop one.
        window->startButton()->click();  // "Stop"
        return true;
    });

    EXPECT_EQ(captionWhileListening, qtString(str::PrinterStop));
    EXPECT_FALSE(window->listening());
    EXPECT_EQ(window->startButton()->text(), qtString(str::PrinterStart));
    const std::vector<std::string> lines = shown(*window->list());
    const std::vector<std::string> printout = {"Vantor No: 12-3456", "Name:   Cold store 2",
                                               "End of data"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), printout.begin(), printout.end()),
              lines.end());
    // The newest line is the one selected.
    EXPECT_EQ(window->list()->currentRow(), window->list()->count() - 1);
    EXPECT_TRUE(user.messages.empty());

    window->clearButton()->click();
    EXPECT_EQ(window->list()->count(), 0);

    // The port was closed: a pulse opens it again and stops after one line.
    window->pulseButton()->click();
    // A pulse takes exactly one line, so one item after the Clear.
    EXPECT_EQ(window->list()->count(), 1);
    EXPECT_FALSE(window->listening());

    window->cancelButton()->click();
    QTest::qWait(0);
    // Deferred deletions are sent explicitly so the window is actually deleted and the QPointer
    // reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PrinterSimulationWindowTest, CancelWhileListeningStopsAndClosesTheWindow) {
    QPointer<PrinterSimulationWindow> window = openByKey();
    ASSERT_NE(window, nullptr);
    whileListening(window->startButton(), [&] {
        if (window->list()->count() < 2) return false;
        window->cancelButton()->click();
        return true;
    });
    // The window deleted by Cancel is only gone once its DeferredDelete event is handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    // The port was given back: the window opened again listens on it.
    window = openByKey();
    ASSERT_NE(window, nullptr);
    window->pulseButton()->click();
    EXPECT_EQ(window->list()->count(), 1);
}

TEST_F(PrinterSimulationWindowTest, APortThatCannotBeOpenedIsToldAndTheWindowStays) {
    app.settings.comDevices[kXbPort - 1] =
        dir.filePath(QStringLiteral("no-such-port")).toStdString();
    QPointer<PrinterSimulationWindow> window = openByKey();
    ASSERT_NE(window, nullptr);
    window->startButton()->click();
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back(), loadString(str::CannotOpenComport));
    EXPECT_FALSE(window->listening());
    EXPECT_EQ(window->startButton()->text(), qtString(str::PrinterStart));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->list()->count(), 0);
}

}  // namespace
}  // namespace vantor::test
