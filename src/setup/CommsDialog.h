#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "shell/Settings.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace vantor {

class User;

inline constexpr const char* kDefaultModemInit = "TUS5Y8W4=4";

// What "Communications Setup" edits.
struct CommsSettings {
    std::string modemInit;
    int priority = 0;  // 0 Normal, 1 High, 2 Maximum, 3 Low
    bool networkPort = false;
    int xcPort = 1;
    int xbPort = 1;
    int cuPort = 1;
    int modemPort = 3;
    std::array<std::string, kComPortCount> devices;  // the device of COM1..COM19
};

CommsSettings CommsFromSettings(const Settings& settings);
void StoreComms(const CommsSettings& comms, Settings& settings);

// With automatic reading on, the collection unit's cable port and its modem port must
// differ: the reader would otherwise talk to both on one line.
bool PortsClash(bool automaticReading, int cuPort, int modemPort);

// The USB adaptor among the serial devices (name, device): the first whose
// "name#device" contains "VCP"; empty when there is none.
std::string FindUsbPort(const std::vector<std::pair<std::string, std::string>>& devices);

// The serial devices of this machine, for the device choice of each COM number.
std::vector<std::string> SerialDeviceCandidates();

// "Communications Setup": the COM numbers of each unit type, the device behind each
// COM number, the modem string, the priority and the network port.
class CommsDialog : public QDialog {
    Q_OBJECT

public:
    CommsDialog(QWidget* parent, const CommsSettings& values, int recorderTypes,
                bool automaticReading, User& user);

    CommsSettings values() const;
    void setPort(int which, int port);  // 0 XC, 1 XB, 2 CU, 3 modem
    void setDevice(int comNumber, const std::string& device);
    bool portEnabled(int which) const;
    bool networkEnabled() const;

    void accept() override;
    void showUsbPort();

private:
    User& user_;
    bool automaticReading_;
    QLineEdit* modemInit_ = nullptr;
    QButtonGroup* priority_ = nullptr;
    QCheckBox* network_ = nullptr;
    std::array<QSpinBox*, 4> ports_{};
    QTableWidget* devices_ = nullptr;
};

}  // namespace vantor
