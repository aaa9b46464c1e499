/*
 * Holds the communications settings: conversion between Settings and CommsSettings, a port clash
 * check, a USB-port search, the serial devices on offer, and the dialog. A caller loads values
 * with CommsFromSettings, shows CommsDialog, reads values() after OK and writes them back with
 * StoreComms. The dialog enables each port by the recorder types in use, and it will not close on
 * OK while the CU and modem ports clash during automatic reading.
 */
#include "setup/CommsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

// Any nonzero comType reads as a network port, and StoreComms writes it back as 1.
CommsSettings CommsFromSettings(const Settings& settings) {
    CommsSettings c;
    c.modemInit = settings.modemInitialisation;
    c.priority = settings.commPriority;
    c.networkPort = settings.comType != 0;
    c.xcPort = settings.xcPort;
    c.xbPort = settings.xbPort;
    c.cuPort = settings.cuPort;
    c.modemPort = settings.modemPort;
    c.devices = settings.comDevices;
    return c;
}

void StoreComms(const CommsSettings& c, Settings& settings) {
    settings.modemInitialisation = c.modemInit;
    settings.commPriority = c.priority;
    settings.comType = c.networkPort ? 1 : 0;
    settings.xcPort = c.xcPort;
    settings.xbPort = c.xbPort;
    settings.cuPort = c.cuPort;
    settings.modemPort = c.modemPort;
    settings.comDevices = c.devices;
}

// A clash counts only during automatic reading. For example, CU port 3 with modem port 3 is
// refused then and allowed otherwise.
bool PortsClash(bool automaticReading, int cuPort, int modemPort) {
    return automaticReading && cuPort == modemPort;
}

// The first entry whose name or target contains "VCP" (matched case-sensitively) gives its target,
// and no match gives an empty string. The '#' between the two stops a match that runs across the
// join, such as a name ending "V" followed by a target starting "CP".
std::string FindUsbPort(const std::vector<std::pair<std::string, std::string>>& devices) {
    for (const auto& [name, device] : devices)
        if ((name + "#" + device).find("VCP") != std::string::npos) return device;
    return {};
}

// The /dev entries are sorted by name, and QDir::System is needed because device nodes are not
// regular files. The three emulated devices are always added after them, even when /dev has no
// matches.
std::vector<std::string> SerialDeviceCandidates() {
    std::vector<std::string> out;
    const QDir dev(QStringLiteral("/dev"));
    const QStringList names = dev.entryList(
        {QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
        QDir::System | QDir::Files, QDir::Name);
    for (const QString& n : names) out.push_back(("/dev/" + n).toStdString());
    for (const char* emulated : {kEmulatedCuDevice, kEmulatedXbDevice, kEmulatedXcDevice})
        out.push_back(emulated);
    return out;
}

CommsDialog::CommsDialog(QWidget* parent, const CommsSettings& values, int recorderTypes,
                         bool automaticReading, User& user)
    : QDialog(parent), user_(user), automaticReading_(automaticReading) {
    setWindowTitle(qtString(str::CommsTitle));
    auto* layout = new QVBoxLayout(this);

    // The index runs from 0 to 3 for the XC, XB, CU and modem ports, the same order used by
    // ports_, setPort and portEnabled.
    const int portLabels[4] = {str::XcPortLabel, str::XbPortLabel, str::CuPortLabel,
                               str::ModemPortLabel};
    const int portValues[4] = {values.xcPort, values.xbPort, values.cuPort, values.modemPort};
    // The CU port is enabled for a collection unit or a live PC, while the modem port is enabled
    // for a collection unit only.
    const bool portOn[4] = {hasUnitType(recorderTypes, UnitType::XC),
                            hasUnitType(recorderTypes, UnitType::XB),
                            hasUnitType(recorderTypes, UnitType::CollectionUnit) ||
                                hasUnitType(recorderTypes, UnitType::LivePC),
                            hasUnitType(recorderTypes, UnitType::CollectionUnit)};
    auto* form = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        auto* box = new QSpinBox(this);
        // A stored port outside 1 to kComPortCount is clamped by the spin box.
        box->setRange(1, kComPortCount);
        box->setValue(portValues[i]);
        box->setEnabled(portOn[i]);
        ports_[static_cast<std::size_t>(i)] = box;
        form->addRow(qtString(portLabels[i]), box);
    }
    network_ = new QCheckBox(qtString(str::NetworkPortCheck), this);
    network_->setChecked(values.networkPort);
    // The network-port checkbox is enabled only when the CU port is.
    network_->setEnabled(portOn[2]);
    form->addRow(QString(), network_);

    // The modem string is changed only on purpose.
    auto* modemRow = new QHBoxLayout;
    modemInit_ = new QLineEdit(qt(values.modemInit), this);
    // The field is unlocked only by Change. Default replaces the text without unlocking it, and
    // values() reads the text either way.
    modemInit_->setEnabled(false);
    auto* change = new QPushButton(qtString(str::ChangeButton), this);
    auto* byDefault = new QPushButton(qtString(str::DefaultButton), this);
    change->setEnabled(portOn[3]);
    byDefault->setEnabled(portOn[3]);
    modemRow->addWidget(modemInit_);
    modemRow->addWidget(change);
    modemRow->addWidget(byDefault);
    form->addRow(qtString(str::ModemInitialisationLabel), modemRow);
    connect(change, &QPushButton::clicked, this, [this] { modemInit_->setEnabled(true); });
    connect(byDefault, &QPushButton::clicked, this,
            [this] { modemInit_->setText(QString::fromLatin1(kDefaultModemInit)); });
    layout->addLayout(form);

    auto* priorityBox = new QGroupBox(qtString(str::CommsPriorityBox), this);
    auto* priorityRow = new QHBoxLayout(priorityBox);
    priority_ = new QButtonGroup(this);
    const int priorities[4] = {str::PriorityNormal, str::PriorityHigh, str::PriorityMaximum,
                               str::PriorityLow};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(qtString(priorities[i]), priorityBox);
        priority_->addButton(radio, i);
        priorityRow->addWidget(radio);
    }
    // A stored priority with no button leaves none checked, and values() then reports 0.
    if (QAbstractButton* b = priority_->button(values.priority)) b->setChecked(true);
    layout->addWidget(priorityBox);

    // The device behind each COM number.
    auto* portsBox = new QGroupBox(qtString(str::PortsBox), this);
    auto* portsLayout = new QVBoxLayout(portsBox);
    // Row i holds the device for COM number i + 1.
    devices_ = new QTableWidget(kComPortCount, 1, portsBox);
    devices_->setHorizontalHeaderLabels({qtString(str::DeviceHeading)});
    devices_->horizontalHeader()->setStretchLastSection(true);
    const std::vector<std::string> candidates = SerialDeviceCandidates();
    for (int i = 0; i < kComPortCount; ++i) {
        devices_->setVerticalHeaderItem(i,
                                        new QTableWidgetItem(QStringLiteral("COM%1").arg(i + 1)));
        auto* combo = new QComboBox(devices_);
        combo->setEditable(true);
        for (const std::string& c : candidates) combo->addItem(qt(c));
        // The combo box is editable, so a stored device that is not among the candidates is still
        // shown as the current text.
        combo->setCurrentText(qt(values.devices[static_cast<std::size_t>(i)]));
        devices_->setCellWidget(i, 0, combo);
    }
    portsLayout->addWidget(devices_);
    auto* usb = new QPushButton(qtString(str::UsbPortButton), portsBox);
    portsLayout->addWidget(usb);
    connect(usb, &QPushButton::clicked, this, [this] { showUsbPort(); });
    layout->addWidget(portsBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CommsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CommsDialog::reject);
    layout->addWidget(buttons);
}

CommsSettings CommsDialog::values() const {
    CommsSettings c;
    c.modemInit = modemInit_->text().toLatin1().toStdString();
    c.priority = std::max(0, priority_->checkedId());
    c.networkPort = network_->isChecked();
    c.xcPort = ports_[0]->value();
    c.xbPort = ports_[1]->value();
    c.cuPort = ports_[2]->value();
    c.modemPort = ports_[3]->value();
    for (int i = 0; i < kComPortCount; ++i) {
        const auto* combo = qobject_cast<QComboBox*>(devices_->cellWidget(i, 0));
        // Surrounding spaces are trimmed from the device names.
        c.devices[static_cast<std::size_t>(i)] = combo->currentText().trimmed().toStdString();
    }
    return c;
}

void CommsDialog::setPort(int which, int port) {
    // Any `which` outside 0 to 3 is ignored.
    if (which >= 0 && which < 4) ports_[static_cast<std::size_t>(which)]->setValue(port);
}

void CommsDialog::setDevice(int comNumber, const std::string& device) {
    // comNumber counts from 1, so row comNumber - 1 holds it.
    if (comNumber < 1 || comNumber > kComPortCount) return;
    qobject_cast<QComboBox*>(devices_->cellWidget(comNumber - 1, 0))->setCurrentText(qt(device));
}

bool CommsDialog::portEnabled(int which) const {
    return which >= 0 && which < 4 && ports_[static_cast<std::size_t>(which)]->isEnabled();
}

bool CommsDialog::networkEnabled() const {
    return network_->isEnabled();
}

void CommsDialog::accept() {
    // The spin box values are compared even when the spin boxes are disabled.
    if (PortsClash(automaticReading_, ports_[2]->value(), ports_[3]->value())) {
        user_.message(loadString(str::PortsAreTheSame));
        return;
    }
    QDialog::accept();
}

// If /dev/serial/by-id is missing or empty, the list stays empty and the user is told there are no
// USB ports. Otherwise the message names the device path the link points to.
void CommsDialog::showUsbPort() {
    // The serial devices by their maker's name, as the system lists them.
    std::vector<std::pair<std::string, std::string>> devices;
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo& entry :
         byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        devices.emplace_back(entry.fileName().toStdString(), entry.symLinkTarget().toStdString());
    const std::string port = FindUsbPort(devices);
    if (port.empty()) {
        user_.message(loadString(str::NoUsbPorts));
    } else {
        user_.message(formatString(str::UsbPortAt, {port}));
    }
}

}  // namespace vantor
