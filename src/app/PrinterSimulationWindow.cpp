/*
 * Lets the PC stand in as the printer on the XB's port, listing each line that the listener
 * reports through lineAdded. Listening runs inside listen(), which blocks on the GUI thread while
 * pollCancel pumps events, so the buttons are handled re-entrantly in the middle of it. Stop
 * reaches the listener through listener_, which points at a local of listen() and is set only
 * while Listen runs. Cancel, Escape and the close box all go through cancel(). While listening,
 * cancel() only stops the listener and marks the window to close, and listen() closes it once
 * Listen has returned.
 */
#include "app/PrinterSimulationWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "base/StringId.h"
#include "comms/CommSettings.h"
#include "comms/PortSession.h"
#include "model/Logger.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// The main window's status pane that shows the port status text.
constexpr int kPortStatusPane = 1;

}  // namespace

PrinterSimulationWindow::PrinterSimulationWindow(CMonitorApp& app, QWidget* parent)
    : QDialog(parent),
      app_(app),
      list_(new QListWidget(this)),
      start_(new QPushButton(qtString(str::PrinterStart), this)),
      pulse_(new QPushButton(qtString(str::PrinterPulse), this)),
      clear_(new QPushButton(qtString(str::PrinterClear), this)),
      cancel_(new QPushButton(qtString(str::CommCancel), this)) {
    setObjectName(QStringLiteral("PrinterSimulationWindow"));
    setWindowTitle(qtString(str::PrinterSimulationTitle));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(420, 320);
    list_->setObjectName(QStringLiteral("lines"));
    // The printer's columns line up as printed.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    list_->setFont(fixed);
    start_->setObjectName(QStringLiteral("start"));
    pulse_->setObjectName(QStringLiteral("pulse"));
    clear_->setObjectName(QStringLiteral("clear"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    // With auto-default off, pressing Enter does not trigger whichever button last had focus.
    for (QPushButton* b : {start_, pulse_, clear_, cancel_}) b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {start_, pulse_, clear_, cancel_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(start_, &QPushButton::clicked, this, [this] { startOrStop(); });
    connect(pulse_, &QPushButton::clicked, this, [this] {
        // Pulse is ignored while a listen is running; otherwise it starts one that ends after a
        // single line.
        if (!listening()) listen(PrinterListenMode::Pulse);
    });
    connect(clear_, &QPushButton::clicked, this, [this] { lines_.clear(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
}

void PrinterSimulationWindow::startOrStop() {
    if (listening())
        listener_->Stop();
    else
        listen(PrinterListenMode::Continuous);
}

void PrinterSimulationWindow::listen(PrinterListenMode mode) {
    CommSettings settings = app_.commSettings();
    // The printer is on the cable of the XB's port, whatever link the reads use.
    settings.linkKind = ConnectionKind::Cable;
    CommContext context(app_.ports(), settings, app_.user(), *this);
    Logger unit;
    unit.unitType = UnitType::XB;
    // Session and listener are locals, so the port is held only for the length of this call.
    PortSession session(context, unit);
    PrinterListener listener(session, lines_);

    // listening() is true exactly while this is set; it must be cleared before the local listener
    // goes out of scope.
    listener_ = &listener;
    start_->setText(qtString(str::PrinterStop));
    pulse_->setEnabled(false);
    // Blocks until the listener ends, either by itself or through Stop from a button handled
    // during one of its waits.
    listener.Listen(mode);
    listener_ = nullptr;
    start_->setText(qtString(str::PrinterStart));
    pulse_->setEnabled(true);
    // The close asked for by cancel() while listening, done only once Listen has returned.
    if (closeWhenStopped_) QDialog::reject();
}

void PrinterSimulationWindow::cancel() {
    if (listening()) {
        // The window goes once the listening has closed the port.
        closeWhenStopped_ = true;
        listener_->Stop();
        return;
    }
    QDialog::reject();
}

// Escape is routed through cancel(), so an active listen is stopped before the dialog goes.
void PrinterSimulationWindow::reject() {
    cancel();
}

void PrinterSimulationWindow::closeEvent(QCloseEvent* event) {
    if (!listening()) {
        QDialog::closeEvent(event);
        return;
    }
    // While listening, the close is refused and turned into a cancel; the window then closes from
    // listen().
    event->ignore();
    cancel();
}

bool PrinterSimulationWindow::pollCancel() {
    // The buttons act here; Stop and Cancel end the listening through the listener.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Never asks the session to cancel; listening ends only through listener_->Stop().
    return false;
}

void PrinterSimulationWindow::setPortStatus(std::string_view text) {
    // Without a sink, the status text is dropped.
    if (portStatusSink_) portStatusSink_(qt(text));
}

void PrinterSimulationWindow::lineAdded(const std::string& line) {
    list_->addItem(qt(line));
    // The newest line is selected and scrolled into view.
    list_->setCurrentRow(list_->count() - 1);
    list_->scrollToItem(list_->currentItem());
}

void PrinterSimulationWindow::listEmptied() {
    list_->clear();
}

void OpenPrinterSimulation(CMainFrame& frame) {
    // An existing child window is reused, so each main window has at most one; its sink is set
    // only when it is created.
    auto* window = frame.findChild<PrinterSimulationWindow*>();
    if (window == nullptr) {
        window = new PrinterSimulationWindow(frame.app(), &frame);
        window->setPortStatusSink(
            [&frame](const QString& text) { frame.setStatusText(kPortStatusPane, text); });
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vantor
