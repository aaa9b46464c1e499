#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "monitoring/AutomaticReadingSetup.h"
#include "setup/cu/CuSheetHost.h"

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class CuSheet;
class StepBar;

// "&Advanced Settings" of the collection-unit sheet: how the unit is connected, whether
// and when it calls, the alarm messages it sends through a message service, its modem
// and its ASCII output. Controls that do not apply to the connection and call mode
// chosen are disabled.
class AdvancedSettingsPage : public QWidget, public CuSheetPage {
    Q_OBJECT

public:
    AdvancedSettingsPage(CuSheet& sheet, CuSheetHost& host, QWidget* parent);

    // Shows the sheet's values (again after a restore).
    void loadValues();
    void OnSetActive() override;
    bool OnKillActive() override;

    // How "? Message Services" asks for a provider; tests replace it.
    static std::function<std::optional<ServiceChoice>(QWidget*)>& serviceChooser();

    // The radio of a connection (0..3) and of a call mode (0..6).
    QButtonGroup* connectionGroup() const { return connection_; }
    QButtonGroup* callModeGroup() const { return callMode_; }

private:
    void buildModemSettings(QGridLayout* grid);
    void refreshEnabled();
    void refreshCallHour();
    void refreshRings();
    void chooseCallMode(int mode);
    void setOversight(bool ticked);
    void chooseServiceProvider();
    void toggleMoreSettings();

    CuSheet& sheet_;
    CuSheetHost& host_;
    QButtonGroup* connection_;
    QButtonGroup* callMode_;
    QButtonGroup* asciiOutput_;
    QLabel* callHourTitle_;
    StepBar* callHourBar_;
    QLabel* callHourLabel_;
    StepBar* ringsBar_;
    QLabel* ringsLabel_;
    QLabel* ringsTitle_;
    QLabel* computerTitle_;
    QLineEdit* computer_;
    QCheckBox* oversight_;
    QLabel* serviceTitle_;
    QLineEdit* service_;
    QLabel* recipientTitle_;
    QLineEdit* recipient_;
    QPushButton* providers_;
    QLabel* phoneTitle_;
    QLineEdit* phone_;
    QCheckBox* gsm_;
    QPushButton* more_;
    QLineEdit* modemInit_;
    QPushButton* change_;
    QPushButton* defaultInit_;
    std::vector<QWidget*> moreSettings_;  // shown by "More Settings...."
};

}  // namespace vantor
