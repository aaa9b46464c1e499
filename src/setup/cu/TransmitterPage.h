#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "setup/LimitsPage.h"
#include "setup/cu/CuSheetHost.h"
#include "sheets/AlarmPresets.h"
#include "sheets/TransmitterPageRules.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vantor {

// "Set &Up Transmitter": the sheet's current transmitter on a limits thermometer with
// the food presets, its alarm delay, description, serial number, zone, critical flag
// and channel. Coming to the front loads the transmitter; leaving checks and stores it
// in the station's transmitter list.
class TransmitterPage : public LimitsPage, public CuSheetPage {
    Q_OBJECT

public:
    TransmitterPage(CuSheetHost& sheet, QWidget* parent = nullptr);

    void OnSetActive() override;
    // False, with the user told, while the description is empty.
    bool OnKillActive() override;

    // The preset buttons: Frozen and Chilled set their limits, None the ends of the
    // scale and locks the limits and the delay, Special lets the user type.
    void choosePreset(AlarmPreset preset);
    // "&Change": after the warning is answered OK the serial number can be edited.
    void pressChange();
    // "&Done": stores this transmitter, makes the next one of the list current and goes
    // back to the sheet's first page.
    void pressDone();

    // The transmitter shown; null when the sheet had none.
    Sensor* transmitter() const { return transmitter_; }
    AlarmPreset preset() const { return preset_; }

    // Asks the type of a transmitter without one ("Add new Transmitter: define type").
    std::function<int(QWidget*)> askType;

    QRadioButton* presetRadio(AlarmPreset preset) const {
        return presets_.at(static_cast<std::size_t>(preset));
    }
    QSpinBox* delaySpin() const { return delay_; }
    QLineEdit* descriptionEdit() const { return description_; }
    QLabel* typeLabel() const { return typeText_; }
    QSpinBox* serialSpin(int part) const { return serial_.at(static_cast<std::size_t>(part)); }
    QPushButton* changeButton() const { return change_; }
    QRadioButton* zoneRadio(int zone) const { return zones_.at(static_cast<std::size_t>(zone)); }
    QCheckBox* criticalCheck() const { return critical_; }
    QSpinBox* channelSpin() const { return channel_; }
    QPushButton* doneButton() const { return done_; }

    QSize sizeHint() const override;

protected:
    void OnLimitsRedrawn() override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void showTransmitter();
    // The limit edits, spins, bands and the delay follow the preset chosen.
    void enableLimits(bool enabled);
    // The controls read back into the page's values; the type is settled (asked when
    // the transmitter has none).
    TransmitterPageValues readControls();
    bool store();

    CuSheetHost& sheet_;
    Sensor* transmitter_ = nullptr;
    TransmitterPageValues values_;
    AlarmPreset preset_ = AlarmPreset::None;
    bool limitsEnabled_ = true;
    std::optional<SensorType> askedType_;  // answered once per visit
    bool storedByDone_ = false;

    std::array<QRadioButton*, 4> presets_{};
    QButtonGroup* presetGroup_ = nullptr;
    QSpinBox* delay_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* typeText_ = nullptr;
    std::array<QSpinBox*, 3> serial_{};
    QPushButton* change_ = nullptr;
    std::array<QRadioButton*, 11> zones_{};
    QButtonGroup* zoneGroup_ = nullptr;
    QCheckBox* critical_ = nullptr;
    QSpinBox* channel_ = nullptr;
    QPushButton* done_ = nullptr;
};

// The page's factory for the collection-unit set-up sheet.
QWidget* MakeTransmitterPage(CuSheetHost& sheet, QWidget* parent);

}  // namespace vantor
