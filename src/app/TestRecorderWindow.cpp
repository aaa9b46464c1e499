/*
 * Runs the collection unit's radio tests on the GUI thread inside an application-modal window.
 * runTest builds a fresh CommContext, PortSession and CuRadioTests on its own stack for each test,
 * and tests_ points at them only while that test runs. During the test, the window's SessionView
 * callbacks receive the output text and the port status, and pollCancel pumps the event loop so
 * Stop and close requests are handled meanwhile. Closing during a test is deferred: the test is
 * stopped, and the window rejects itself after runTest returns.
 */
#include "app/TestRecorderWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CMonitorApp.h"
#include "base/StringId.h"
#include "comms/CommContext.h"
#include "comms/PortSession.h"
#include "comms/cu/CuRadioTests.h"
#include "model/Logger.h"
#include "platform/QtText.h"

namespace vantor {

// Takes ownership of the unit, whose connection settings every test uses.
TestRecorderWindow::TestRecorderWindow(CMonitorApp& app, std::unique_ptr<Logger> unit,
                                       QWidget* parent)
    : QDialog(parent),
      app_(app),
      unit_(std::move(unit)),
      serial_(new QLineEdit(this)),
      output_(new QPlainTextEdit(this)),
      stop_(new QPushButton(qtString(str::PrinterStop), this)) {
    setObjectName(QStringLiteral("TestRecorderWindow"));
    setWindowTitle(qtString(str::TestRecorderTitle));
    setWindowModality(Qt::ApplicationModal);
    serial_->setObjectName(QStringLiteral("testSerial"));
    // The serial number is limited to 0..65535, so 65535 is accepted and 65536 cannot be typed.
    serial_->setValidator(new QIntValidator(0, 0xFFFF, serial_));
    serial_->setText(QString::number(unit_->serialNumber));
    output_->setObjectName(QStringLiteral("testOutput"));
    output_->setReadOnly(true);
    output_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    stop_->setObjectName(QStringLiteral("stopTest"));
    stop_->setAutoDefault(false);

    auto* serialLabel = new QLabel(qtString(str::SerialNumberLabel), this);
    serialLabel->setBuddy(serial_);
    auto* form = new QFormLayout;
    form->addRow(serialLabel, serial_);

    auto* buttons = new QGridLayout;
    const struct {
        int text;
        const char* name;
        Test test;
    } kTests[] = {
        {str::CharactersButton, "characters", Test::Characters},
        {str::ReceiversButton, "receivers", Test::Receivers},
        {str::TransmittersButton, "transmitters", Test::Transmitters},
        {str::BothButton, "both", Test::Both},
        {str::RepeatersLabel, "repeaters", Test::Repeaters},
    };
    // The serial number, the tests, Stop, then the output.
    QWidget* previous = serial_;
    // Three buttons per row: the five tests fill (0,0), (0,1), (0,2), (1,0) and (1,1), and Stop
    // takes (1,2) with i = 5.
    int i = 0;
    for (const auto& t : kTests) {
        QPushButton* button = addTestButton(t.text, t.name, t.test);
        buttons->addWidget(button, i / 3, i % 3);
        setTabOrder(previous, button);
        previous = button;
        ++i;
    }
    buttons->addWidget(stop_, i / 3, i % 3);
    setTabOrder(previous, stop_);
    setTabOrder(stop_, output_);
    connect(stop_, &QPushButton::clicked, this, [this] { stop(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(output_, 1);
    layout->addLayout(buttons);
}

TestRecorderWindow::~TestRecorderWindow() = default;

QPushButton* TestRecorderWindow::addTestButton(int textId, const char* name, Test test) {
    auto* button = new QPushButton(qtString(textId), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, test] { runTest(test); });
    return button;
}

void TestRecorderWindow::runTest(Test test) {
    // pollCancel processes events, so a test button clicked during a test re-enters here; the
    // running test is left alone.
    if (testRunning()) return;
    CommSettings settings = app_.commSettings();
    CommContext context(app_.ports(), settings, app_.user(), *this);
    context.units = &app_.units;
    context.rememberedCuCode = app_.settings.serialNumber;
    PortSession session(context, *unit_);
    CuRadioTests tests(session);
    // tests_ points at a local object and is reset before return, so testRunning is true only
    // inside this call.
    tests_ = &tests;
    // The number is read once at the start, so an edit during the test has no effect; an empty
    // field gives 0.
    const int number = serial_->text().toInt();
    switch (test) {
        case Test::Characters:
            tests.Characters();
            break;
        case Test::Receivers:
            tests.Receivers();
            break;
        case Test::Transmitters:
            tests.Transmitters();
            break;
        case Test::Both:
            tests.Both(number);
            break;
        case Test::Repeaters:
            tests.Repeaters(number);
            break;
    }
    tests_ = nullptr;
    // The base reject is called because a close was requested during the test and the port is now
    // closed.
    if (closeWhenStopped_) QDialog::reject();
}

void TestRecorderWindow::stop() {
    // During a test, Stop asks the tests to end; otherwise it empties the output.
    if (tests_ != nullptr)
        tests_->Stop();
    else
        output_->clear();
}

QString TestRecorderWindow::output() const {
    return output_->toPlainText();
}

void TestRecorderWindow::setItemText(int item, std::string_view text) {
    // Other item numbers are ignored, and each call replaces the whole output text.
    if (item == kItemTestOutput) output_->setPlainText(qt(text));
}

void TestRecorderWindow::setPortStatus(std::string_view text) {
    // Without a sink, the port status is dropped.
    if (portStatusSink_) portStatusSink_(qt(text));
}

// Returns false on every call: cancelling goes through Stop, which pumping the events lets run
// during the test.
bool TestRecorderWindow::pollCancel() {
    // The buttons act here: Stop ends the test through the tests themselves.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return false;
}

void TestRecorderWindow::reject() {
    if (!testRunning()) {
        QDialog::reject();
        return;
    }
    // The window goes once the test has closed the port.
    closeWhenStopped_ = true;
    stop();
}

void TestRecorderWindow::closeEvent(QCloseEvent* event) {
    if (!testRunning()) {
        QDialog::closeEvent(event);
        return;
    }
    // The close is refused while the test runs and turned into the deferred reject.
    event->ignore();
    reject();
}

}  // namespace vantor
