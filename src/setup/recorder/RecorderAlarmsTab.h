#pragma once

#include <QWidget>
#include <array>

#include "setup/LimitsPage.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace vantor {

class RecorderSheet;

// The thermometer of the recorder's Alarms page: after every redraw the preset the
// limits stand for is shown.
class RecorderLimitsPage : public LimitsPage {
    Q_OBJECT

public:
    using LimitsPage::LimitsPage;

signals:
    void limitsRedrawn();

protected:
    void OnLimitsRedrawn() override { emit limitsRedrawn(); }
};

// "Alarms": one pair of limits for the recorder, the preset buttons "&Frozen",
// "&Chilled", "&Other" and "&No Alarms", the channel the limits work with, the alarm
// delay and (with the test flag) the external LEDs.
class RecorderAlarmsTab : public QWidget {
    Q_OBJECT

public:
    RecorderAlarmsTab(RecorderSheet& sheet, bool testFlag, QWidget* parent);

    // The page coming to the front: the channels offered, the alarm channel, its type
    // and scale, the limits drawn.
    void activate();
    // The limits as the thermometer holds them, into the sheet (before a write-back).
    void store();
    // The sheet's values onto the page (after the sheet was loaded from the unit).
    void reload();

    void choosePreset(int preset);
    void chooseChannel(int channel);

    RecorderLimitsPage* limits() const { return limits_; }
    QRadioButton* presetButton(int preset) const;
    QRadioButton* channelButton(int channel) const;
    QCheckBox* ledsCheck() const { return leds_; }
    QSpinBox* delayBox() const { return delay_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage();
    void recognise();

    RecorderSheet& sheet_;
    bool testFlag_;
    bool showing_ = false;
    bool activated_ = false;  // the thermometer holds the sheet's limits
    RecorderLimitsPage* limits_ = nullptr;
    QButtonGroup* presets_ = nullptr;
    QGroupBox* channelBox_ = nullptr;
    QButtonGroup* channels_ = nullptr;
    QCheckBox* leds_ = nullptr;
    QLabel* delayLabel_ = nullptr;
    QSpinBox* delay_ = nullptr;
};

}  // namespace vantor
