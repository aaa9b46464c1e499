/*
 * Builds six groups of five radios, one group for each of the low, middle and top readings of the
 * internal and external sensor, and reads them back as a BitCalibration. Group g is 3 * sensor +
 * column, so groups 0..2 are internal and 3..5 external, in the order of BitCalibration::values.
 * Within a group, the button id 0..4 is the index into kSteps. The manual check box enables or
 * disables the external groups. accept lets the dialog close only when BitValuesSuccessive accepts
 * the values.
 */
#include "setup/BitCalibrationDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

constexpr const char* kSteps[5] = {"+2", "+1", "0", "-1", "-2"};

}  // namespace

BitCalibrationDialog::BitCalibrationDialog(QWidget* parent, User& user,
                                           const BitCalibration& initial)
    : QDialog(parent), user_(user) {
    setWindowTitle(qtString(str::BitCalibrationTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The headings come from one string split at '|'. If it has fewer than three parts, the
    // missing columns get no heading.
    const QStringList headings = qtString(str::LowMiddleTopHeadings).split(QLatin1Char('|'));
    for (int column = 0; column < 3 && column < headings.size(); ++column) {
        grid->addWidget(new QLabel(headings[column], this), 0, column + 1);
    }
    const int sensorNames[2] = {str::InternalSensorGroup, str::ExternalSensorGroup};
    for (int sensor = 0; sensor < 2; ++sensor) {
        grid->addWidget(new QLabel(qtString(sensorNames[sensor]), this), sensor + 1, 0);
        for (int column = 0; column < 3; ++column) {
            const int g = 3 * sensor + column;
            auto* box = new QWidget(this);
            box->setObjectName(QStringLiteral("bitGroup%1").arg(g));
            auto* radios = new QVBoxLayout(box);
            radios->setContentsMargins(0, 0, 0, 0);
            groups_[g] = new QButtonGroup(box);
            for (int value = 0; value < 5; ++value) {
                auto* button = new QRadioButton(QString::fromLatin1(kSteps[value]), box);
                groups_[g]->addButton(button, value);
                radios->addWidget(button);
            }
            const int initialValue = initial.values[g];
            // An initial value outside 0..4 has no button, so that group starts with no radio
            // checked.
            if (QAbstractButton* b = groups_[g]->button(initialValue)) b->setChecked(true);
            grid->addWidget(box, sensor + 1, column + 1);
        }
    }
    layout->addLayout(grid);

    manual_ = new QCheckBox(qtString(str::ExternalManuallySet), this);
    manual_->setObjectName(QStringLiteral("externalManual"));
    manual_->setChecked(initial.externalManual);
    connect(manual_, &QCheckBox::toggled, this, [this] { enableExternal(); });
    layout->addWidget(manual_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BitCalibrationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BitCalibrationDialog::reject);
    layout->addWidget(buttons);
    // Called once here so the external groups start enabled or disabled to match the initial tick.
    enableExternal();
}

void BitCalibrationDialog::enableExternal() {
    for (int g = 3; g < 6; ++g) {
        // Only enabling changes here. The external radios keep their checks, and calibration still
        // returns them while they are disabled.
        for (QAbstractButton* b : groups_[g]->buttons()) b->setEnabled(manual_->isChecked());
    }
}

QRadioButton* BitCalibrationDialog::radio(int group, int value) const {
    return qobject_cast<QRadioButton*>(groups_[group]->button(value));
}

BitCalibration BitCalibrationDialog::calibration() const {
    BitCalibration out;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        // A group with no radio checked yields kBitValueZero.
        out.values[g] = groups_[g]->checkedId() < 0 ? kBitValueZero : groups_[g]->checkedId();
    }
    out.externalManual = manual_->isChecked();
    return out;
}

void BitCalibrationDialog::accept() {
    if (!BitValuesSuccessive(calibration().values)) {
        user_.message(loadString(str::BitValuesNotSuccessive));
        // The dialog stays open with the user's choices in place, so they can be corrected.
        return;
    }
    QDialog::accept();
}

}  // namespace vantor
