#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "comms/SessionView.h"
#include "recorders/printer/PrinterLines.h"
#include "recorders/printer/PrinterListener.h"

class QListWidget;
class QPushButton;

namespace vantor {

class CMainFrame;
class CMonitorApp;

// "Printer Simulation": the PC stands in for the printer of the unit on the XB's port
// and lists each line the unit prints, the newest selected. "&Start" listens until
// the same button, now "Stop", is pressed; "&Pulse" until one line has come; "Clear"
// empties the list; "Cancel" stops and closes the window.
//
// Listening runs on the GUI thread: every wait of the conversation lets the window
// handle its events, so the buttons act between bytes. The window is
// application-modal, so nothing else of the program uses a port meanwhile.
class PrinterSimulationWindow final : public QDialog, public SessionView, public PrinterLineSink {
    Q_OBJECT
public:
    explicit PrinterSimulationWindow(CMonitorApp& app, QWidget* parent = nullptr);

    // --- SessionView -----------------------------------------------------------
    void setTitle(std::string_view) override {}
    void setItemText(int, std::string_view) override {}
    void setProgress(int) override {}
    void showRetryControls(bool) override {}
    void setPortStatus(std::string_view text) override;
    bool pollCancel() override;

    // --- PrinterLineSink ---------------------------------------------------------
    void lineAdded(const std::string& line) override;
    void listEmptied() override;

    // Where the port status goes (the main window's status bar).
    void setPortStatusSink(std::function<void(const QString&)> sink) {
        portStatusSink_ = std::move(sink);
    }

    bool listening() const { return listener_ != nullptr; }
    QListWidget* list() const { return list_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* pulseButton() const { return pulse_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void reject() override;  // Escape and the close box: as Cancel
    void closeEvent(QCloseEvent* event) override;

private:
    void listen(PrinterListenMode mode);
    void startOrStop();
    void cancel();

    CMonitorApp& app_;
    QListWidget* list_;
    QPushButton* start_;
    QPushButton* pulse_;
    QPushButton* clear_;
    QPushButton* cancel_;
    PrinterLines lines_{this};
    PrinterListener* listener_ = nullptr;  // while listening
    bool closeWhenStopped_ = false;
    std::function<void(const QString&)> portStatusSink_;
};

// Ctrl+Alt+P: shows the printer simulation window of the main window, opening it
// when it is not open.
void OpenPrinterSimulation(CMainFrame& frame);

}  // namespace vantor
