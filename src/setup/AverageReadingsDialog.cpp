/*
 * Lets the user pick one of ten averaging choices for a Logdata document and, on OK, averages its
 * records to that period. The constructor builds one radio for each entry of kChoices, with a
 * button id equal to its index. It disables every period that AveragePeriodOffered rejects for the
 * unit's interval. Radio 0 means no averaging, and radio i stands for kAveragePeriods[i - 1].
 * choice, setChoice, choiceEnabled and chosenPeriod all work through those ids.
 */
#include "setup/AverageReadingsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "model/AverageRecords.h"
#include "model/Logdata.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

constexpr int kChoices[10] = {str::AverageNone,      str::Average5Minutes,  str::Average10Minutes,
                              str::Average20Minutes, str::Average30Minutes, str::Average1Hour,
                              str::Average2Hours,    str::Average4Hours,    str::Average6Hours,
                              str::Average12Hours};

}  // namespace

// Only strictly longer periods are offered. With an interval of 600, a period of 600 is refused,
// as is any shorter one.
bool AveragePeriodOffered(int interval, int period) {
    return interval < period;
}

AverageReadingsDialog::AverageReadingsDialog(QWidget* parent, Logdata& doc)
    : QDialog(parent), doc_(doc) {
    setWindowTitle(qtString(str::AverageTitle));
    auto* layout = new QVBoxLayout(this);
    group_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < radios_.size(); ++i) {
        radios_[i] = new QRadioButton(qtString(kChoices[i]), this);
        group_->addButton(radios_[i], static_cast<int>(i));
        // Radio 0, no averaging, always stays enabled.
        if (i > 0)
            radios_[i]->setEnabled(
                AveragePeriodOffered(doc_.unit.interval, kAveragePeriods[i - 1]));
        layout->addWidget(radios_[i]);
    }
    radios_[0]->setChecked(true);
    record_ = new QLabel(this);
    layout->addWidget(record_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AverageReadingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AverageReadingsDialog::reject);
    layout->addWidget(buttons);
}

int AverageReadingsDialog::choice() const {
    // checkedId is -1 when nothing is checked, and that reads as 0, no averaging.
    return std::max(0, group_->checkedId());
}

void AverageReadingsDialog::setChoice(int choice) {
    // Out-of-range or disabled choices are ignored, and the current check stays.
    if (choice >= 0 && choice < static_cast<int>(radios_.size()) && choiceEnabled(choice))
        radios_[static_cast<std::size_t>(choice)]->setChecked(true);
}

bool AverageReadingsDialog::choiceEnabled(int choice) const {
    return choice >= 0 && choice < static_cast<int>(radios_.size()) &&
           radios_[static_cast<std::size_t>(choice)]->isEnabled();
}

int AverageReadingsDialog::chosenPeriod() const {
    const int c = choice();
    return c > 0 ? kAveragePeriods[static_cast<std::size_t>(c - 1)] : 0;
}

void AverageReadingsDialog::accept() {
    const int period = chosenPeriod();
    // No events are handled while the records are rewritten: the heartbeat's alarm pass
    // must not read a half-averaged recording.
    if (period > 0 && AverageRecords(doc_, period, [this](int record) {
            // Each record reached while averaging is shown in the label.
            record_->setText(QString::number(record));
        })) {
        // The document is marked changed and its views redrawn only when AverageRecords returns
        // true.
        doc_.DataChanged();
        doc_.UpdateAllViews();
    }
    // The dialog closes whether averaging ran or succeeded or not.
    QDialog::accept();
}

}  // namespace vantor
