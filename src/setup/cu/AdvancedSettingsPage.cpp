/*
 * Shows and edits a collection-unit sheet's advanced settings: connection, call mode, call hour,
 * phone numbers, answer rings, modem initialisation and ASCII output. Most controls write into
 * sheet_.values from their signal handlers, and loadValues copies the values into the controls.
 * refreshEnabled then uses the connection, the call mode and the oversight box to decide which
 * controls may be used. The oversight tick is held by its box while the page is shown and is
 * written back when the page is left.
 */
#include "setup/cu/AdvancedSettingsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <initializer_list>

#include "base/StringId.h"
#include "platform/QtText.h"
#include "setup/ServiceProvidersDialog.h"
#include "setup/cu/StepBar.h"
#include "sheets/CuSheet.h"

namespace vantor {

namespace {

// The id of the third connection radio, ModemInstalledRadio, in the group built by radioGroup.
constexpr int kModemConnection = 2;

std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

// A group box of radios numbered from 0 in the order of their texts.
QButtonGroup* radioGroup(QGroupBox* box, std::initializer_list<int> texts, const char* name) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const int text : texts) {
        auto* radio = new QRadioButton(qtString(text), box);
        // Object names are the given name plus the id, e.g. "callMode4" for the fifth call-mode
        // radio. The ids are the values the handlers store in the sheet.
        radio->setObjectName(QString("%1%2").arg(name).arg(id));
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

void check(QButtonGroup* group, int id) {
    // The group's signals are blocked while a loaded value is checked. An id without a button is
    // ignored, because button() returns null for it.
    const QSignalBlocker blocker(group);
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

void enable(bool on, std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) w->setEnabled(on);
}

}  // namespace

std::function<std::optional<ServiceChoice>(QWidget*)>& AdvancedSettingsPage::serviceChooser() {
    // Held in a function-level static and returned by reference, so assigning to it replaces the
    // chooser for every page. By default it shows the service-provider list.
    static std::function<std::optional<ServiceChoice>(QWidget*)> chooser = [](QWidget* parent) {
        return ServiceProvidersDialog::Choose(parent);
    };
    return chooser;
}

AdvancedSettingsPage::AdvancedSettingsPage(CuSheet& sheet, CuSheetHost& host, QWidget* parent)
    : QWidget(parent), sheet_(sheet), host_(host) {
    setObjectName("advancedSettingsPage");
    auto* grid = new QGridLayout(this);

    auto* connectionBox = new QGroupBox(this);
    connection_ = radioGroup(connectionBox,
                             {str::ConnectionCable, str::ConnectionRadio, str::ModemInstalledRadio,
                              str::ConnectionNetwork},
                             "connection");
    grid->addWidget(connectionBox, 0, 0);

    auto* callBox = new QGroupBox(this);
    callMode_ = radioGroup(callBox,
                           {str::CallManuallyRadio, str::CallDailyRadio, str::CallOnAlarmsRadio,
                            str::CallDailyAndOnAlarmsRadio, str::MessageServiceAscii,
                            str::MessageServiceTap, str::MessageServiceUcp},
                           "callMode");
    grid->addWidget(callBox, 0, 1, 2, 1);

    buildModemSettings(grid);

    // idClicked comes only from clicks, so check() in loadValues does not write back. The
    // connection decides whether the modem controls are enabled, hence the call to refreshEnabled.
    connect(connection_, &QButtonGroup::idClicked, this, [this](int id) {
        sheet_.values.connection = id;
        refreshEnabled();
    });
    connect(callMode_, &QButtonGroup::idClicked, this, [this](int id) { chooseCallMode(id); });
    connect(asciiOutput_, &QButtonGroup::idClicked, this,
            [this](int id) { sheet_.values.asciiOutput = id; });
    // The bars give only a step. StepCallHour and StepAnswerRings compute the new value from the
    // stored one, and the label is redrawn from it.
    connect(callHourBar_, &StepBar::stepped, this, [this](int step) {
        sheet_.values.callHour = StepCallHour(sheet_.values.callHour, step);
        refreshCallHour();
    });
    connect(ringsBar_, &StepBar::stepped, this, [this](int step) {
        sheet_.values.answerRings = StepAnswerRings(sheet_.values.answerRings, step);
        refreshRings();
    });
    // textEdited, unlike textChanged, is not emitted by setText, so texts put in by loadValues and
    // the other refreshers are not written back.
    connect(computer_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.computerNumber = latin1(t); });
    connect(service_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.serviceNumber = latin1(t); });
    connect(recipient_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.recipientNumber = latin1(t); });
    connect(phone_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.unitPhone = latin1(t); });
    connect(modemInit_, &QLineEdit::textEdited, this,
            [this](const QString& t) { sheet_.values.modemInit = latin1(t); });
    // toggled also fires on setChecked, which is why loadValues blocks this box's signals.
    connect(gsm_, &QCheckBox::toggled, this, [this](bool on) { sheet_.values.gsmOrNetwork = on; });
    // clicked, not toggled, so only the user's tick calls setOversight; setChecked in loadValues
    // and OnSetActive does not.
    connect(oversight_, &QCheckBox::clicked, this, [this](bool on) { setOversight(on); });
    connect(providers_, &QPushButton::clicked, this, [this] { chooseServiceProvider(); });
    connect(more_, &QPushButton::clicked, this, [this] { toggleMoreSettings(); });
    // The modem initialisation field stays disabled until Change is pressed.
    connect(change_, &QPushButton::clicked, this, [this] { modemInit_->setEnabled(true); });
    connect(defaultInit_, &QPushButton::clicked, this, [this] {
        sheet_.DefaultModemInit();
        modemInit_->setText(qt(sheet_.values.modemInit));
    });
    // Values are loaded only after all controls exist, because refreshEnabled touches nearly every
    // one of them.
    loadValues();
}

void AdvancedSettingsPage::buildModemSettings(QGridLayout* grid) {
    auto* form = new QGridLayout;
    int row = 0;
    // Each row puts a buddy-linked title in column 0, the field in column 1 and an optional extra
    // in column 2. The title pointer is stored through the reference so refreshEnabled can enable
    // it with its field.
    auto addRow = [&](QLabel*& title, int text, QWidget* field, QWidget* extra = nullptr) {
        title = new QLabel(qtString(text), this);
        title->setBuddy(field);
        form->addWidget(title, row, 0);
        form->addWidget(field, row, 1);
        if (extra != nullptr) form->addWidget(extra, row, 2);
        ++row;
    };
    callHourBar_ = new StepBar(this);
    callHourBar_->setObjectName("callHourBar");
    callHourLabel_ = new QLabel(this);
    callHourLabel_->setObjectName("callHourLabel");
    addRow(callHourTitle_, str::CallTimeLabel, callHourBar_, callHourLabel_);

    computer_ = new QLineEdit(this);
    computer_->setObjectName("computerNumberEdit");
    oversight_ = new QCheckBox(qtString(str::OversightServiceCheck), this);
    oversight_->setObjectName("oversightCheck");
    addRow(computerTitle_, str::ComputerNumberLabel, computer_, oversight_);

    service_ = new QLineEdit(this);
    service_->setObjectName("serviceNumberEdit");
    providers_ = new QPushButton(qtString(str::MessageServicesButton), this);
    providers_->setObjectName("messageServicesButton");
    providers_->setAutoDefault(false);
    addRow(serviceTitle_, str::MessageServiceNumberLabel, service_, providers_);
    recipient_ = new QLineEdit(this);
    recipient_->setObjectName("recipientEdit");
    addRow(recipientTitle_, str::AlarmRecipientLabel, recipient_);

    phone_ = new QLineEdit(this);
    phone_->setObjectName("unitPhoneEdit");
    addRow(phoneTitle_, str::UnitPhoneLabel, phone_);
    ringsBar_ = new StepBar(this);
    ringsBar_->setObjectName("ringsBar");
    ringsLabel_ = new QLabel(this);
    ringsLabel_->setObjectName("ringsLabel");
    addRow(ringsTitle_, str::AnswerRingsLabel, ringsBar_, ringsLabel_);

    gsm_ = new QCheckBox(qtString(str::GsmOrNetworkCheck), this);
    gsm_->setObjectName("gsmCheck");
    // The check box spans all three form columns on a row of its own.
    form->addWidget(gsm_, row++, 0, 1, 3);
    grid->addLayout(form, 2, 0, 1, 2);

    more_ = new QPushButton(qtString(str::MoreSettingsButton), this);
    more_->setObjectName("moreSettingsButton");
    more_->setAutoDefault(false);
    grid->addWidget(more_, 3, 0, Qt::AlignLeft);

    auto* asciiBox = new QGroupBox(qtString(str::AsciiOutputBox), this);
    asciiOutput_ = radioGroup(
        asciiBox, {str::AsciiOutputNone, str::AsciiOutputEverySecond, str::AsciiOutputEveryMinute},
        "asciiOutput");
    grid->addWidget(asciiBox, 4, 0);
    auto* modemBox = new QWidget(this);
    auto* modemRow = new QHBoxLayout(modemBox);
    modemRow->setContentsMargins(0, 0, 0, 0);
    auto* modemTitle = new QLabel(qtString(str::ModemInitialisationLabel), modemBox);
    modemInit_ = new QLineEdit(modemBox);
    modemInit_->setObjectName("modemInitEdit");
    modemTitle->setBuddy(modemInit_);
    change_ = new QPushButton(qtString(str::ChangeButton), modemBox);
    change_->setObjectName("changeModemInitButton");
    defaultInit_ = new QPushButton(qtString(str::DefaultButton), modemBox);
    defaultInit_->setObjectName("defaultModemInitButton");
    for (QWidget* w :
         std::initializer_list<QWidget*>{modemTitle, modemInit_, change_, defaultInit_})
        modemRow->addWidget(w);
    change_->setAutoDefault(false);
    defaultInit_->setAutoDefault(false);
    grid->addWidget(modemBox, 4, 1);
    // The stretch below row 4 keeps the rows above packed at the top.
    grid->setRowStretch(5, 1);
    // The ASCII output box and the modem initialisation row make up the "more settings". They
    // start hidden and are shown or hidden together by toggleMoreSettings.
    moreSettings_ = {asciiBox, modemBox};
    for (QWidget* w : moreSettings_) w->setVisible(false);
}

void AdvancedSettingsPage::loadValues() {
    const CuSheetValues& v = sheet_.values;
    check(connection_, v.connection);
    check(callMode_, v.callMode);
    check(asciiOutput_, v.asciiOutput);
    computer_->setText(qt(v.computerNumber));
    service_->setText(qt(v.serviceNumber));
    recipient_->setText(qt(v.recipientNumber));
    phone_->setText(qt(v.unitPhone));
    modemInit_->setText(qt(v.modemInit));
    // Disabled on every load; only Change enables it.
    modemInit_->setEnabled(false);
    {
        const QSignalBlocker blocker(gsm_);
        gsm_->setChecked(v.gsmOrNetwork);
    }
    oversight_->setChecked(v.oversightService);
    refreshCallHour();
    refreshRings();
    // Called last because it reads the connection, the call mode and the oversight box set above.
    refreshEnabled();
}

void AdvancedSettingsPage::OnSetActive() {
    // Re-reads the tick from the sheet each time the page becomes active, then refreshes the
    // enabled state that depends on it.
    oversight_->setChecked(sheet_.values.oversightService);
    refreshEnabled();
}

bool AdvancedSettingsPage::OnKillActive() {
    // The box's tick is stored when the page is left; this method always returns true.
    sheet_.values.oversightService = oversight_->isChecked();
    return true;
}

void AdvancedSettingsPage::refreshEnabled() {
    const CuSheetValues& v = sheet_.values;
    // Only the modem connection counts as a modem. The oversight box's current tick is used rather
    // than the stored value, which is updated only when the page is left.
    const AdvancedPageState state = ComputeAdvancedPageState(v.connection == kModemConnection,
                                                             v.callMode, oversight_->isChecked());
    // All seven call-mode radios share one enable switch.
    for (QAbstractButton* b : callMode_->buttons()) b->setEnabled(state.modemControls);
    enable(state.modemControls,
           {phoneTitle_, phone_, ringsTitle_, ringsBar_, ringsLabel_, providers_});
    enable(state.callNumber, {computer_, oversight_});
    enable(state.callNumberPrompt, {computerTitle_});
    enable(state.timeControls, {callHourTitle_, callHourBar_, callHourLabel_});
    enable(state.messageService, {serviceTitle_, service_, recipientTitle_, recipient_});
}

void AdvancedSettingsPage::refreshCallHour() {
    callHourLabel_->setText(QString::asprintf("%02d:00", sheet_.values.callHour));
}

void AdvancedSettingsPage::refreshRings() {
    ringsLabel_->setText(QString::number(sheet_.values.answerRings));
}

void AdvancedSettingsPage::chooseCallMode(int mode) {
    sheet_.ChooseCallMode(mode);
    // The mode is checked here too because the call can come from chooseServiceProvider as well as
    // from a click. After ChooseCallMode, the service field is reloaded from the sheet.
    check(callMode_, mode);
    service_->setText(qt(sheet_.values.serviceNumber));
    refreshEnabled();
    if (mode == kCallDaily || mode == kCallDailyAndOnAlarms) callHourBar_->setFocus();
    // Focus goes to the field the new mode needs: the call hour for daily calls, the service
    // number for text messages.
    if (sendsTextMessages(mode)) service_->setFocus();
}

void AdvancedSettingsPage::setOversight(bool ticked) {
    sheet_.SetOversightService(ticked);
    // The computer number field is reloaded from the sheet after SetOversightService, and
    // unticking the box moves focus there.
    computer_->setText(qt(sheet_.values.computerNumber));
    refreshEnabled();
    if (!ticked) computer_->setFocus();
}

void AdvancedSettingsPage::chooseServiceProvider() {
    const std::optional<ServiceChoice> choice = serviceChooser()(this);
    if (!choice) return;
    CuSheetValues& v = sheet_.values;
    // An empty number keeps the current service number. A prefix is put before the current
    // recipient: prefix "00" and recipient "4412" give "004412".
    if (!choice->number.empty()) v.serviceNumber = choice->number;
    if (!choice->recipientPrefix.empty())
        v.recipientNumber = choice->recipientPrefix + v.recipientNumber;
    service_->setText(qt(v.serviceNumber));
    recipient_->setText(qt(v.recipientNumber));
    // The provider's protocol, stored as an int, is passed on as a call mode only when
    // sendsTextMessages accepts it.
    if (sendsTextMessages(choice->messageService)) chooseCallMode(choice->messageService);
}

void AdvancedSettingsPage::toggleMoreSettings() {
    // The first widget's visibility decides, and both widgets are then set to the opposite state:
    // if it is hidden, both are shown.
    const bool shown = moreSettings_.front()->isHidden();
    for (QWidget* w : moreSettings_) w->setVisible(shown);
}

}  // namespace vantor
