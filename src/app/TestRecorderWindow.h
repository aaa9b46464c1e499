#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "comms/SessionView.h"

class QCloseEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantor {

class CMonitorApp;
class CuRadioTests;
class Logger;

// The serial number typed for the echo tests.
inline constexpr int kItemTestSerial = 381;

// "Test Recorder": the installer's radio tests through a collection unit. Each test
// button runs its test on the window's unit until "Stop" (or the window is closed);
// the tests' output shows in the output text. A test runs on the GUI thread: every
// wait of the conversation lets the window handle its events, so "Stop" acts while
// the test runs. The window is application-modal, so nothing else of the program
// uses a port meanwhile.
class TestRecorderWindow final : public QDialog, public SessionView {
    Q_OBJECT
public:
    enum class Test { Characters, Receivers, Transmitters, Both, Repeaters };

    TestRecorderWindow(CMonitorApp& app, std::unique_ptr<Logger> unit, QWidget* parent = nullptr);
    ~TestRecorderWindow() override;

    // Runs `test` until it is stopped; a test already running is left alone.
    void runTest(Test test);
    // "Stop": ends the test running and empties the output.
    void stop();
    bool testRunning() const { return tests_ != nullptr; }
    QString output() const;
    Logger& unit() { return *unit_; }

    // --- SessionView -----------------------------------------------------------
    void setTitle(std::string_view) override {}
    void setItemText(int item, std::string_view text) override;
    void setProgress(int) override {}
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view text) override;
    bool pollCancel() override;

    // Where the port status goes (the main window's status bar).
    void setPortStatusSink(std::function<void(const QString&)> sink) {
        portStatusSink_ = std::move(sink);
    }

protected:
    void reject() override;  // Escape and the close box: the test stops, then the window goes
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* addTestButton(int textId, const char* name, Test test);

    CMonitorApp& app_;
    std::unique_ptr<Logger> unit_;
    QLineEdit* serial_;
    QPlainTextEdit* output_;
    QPushButton* stop_;
    CuRadioTests* tests_ = nullptr;  // the test running
    bool closeWhenStopped_ = false;
    std::function<void(const QString&)> portStatusSink_;
};

}  // namespace vantor
