/*
 * Edits the colour, zone and alarm delay of a vector of Sensor in place, through a five-column
 * list, two spin boxes and three buttons. fillRows sorts pointers to the channels and writes each
 * channel number plus 1 in column 0. channelOfRow and rowOfChannel find channels and rows again
 * only through that text, so every edit, sort and selection goes by it. Cell clicks, spin steps
 * and edits change the Sensor first, then showRow redraws columns 1..4 from it. The sort lives in
 * sortColumn_ and descending_ and is reapplied on each refill, and the selection is carried across
 * by channel number.
 */
#include "setup/ChannelSelectionDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/Text.h"
#include "base/User.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"
#include "setup/ColourListCtrl.h"

namespace vantor {

namespace {

// Makes a lower-cased copy so the name sort ignores case. The unsigned char cast keeps
// std::tolower defined for bytes above 127.
std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Wraps rather than clamps, jumping straight to the far end. With max 10: value 0 and step -1 give
// 10, value 10 and step +1 give 0, and value 9 with step 3 gives 0, not 2.
int StepAround(int value, int step, int max) {
    const int next = value + step;
    if (next < 0) return max;
    if (next > max) return 0;
    return next;
}

bool SortDirectionAfterClick(int column, int& sortColumn, bool& descending) {
    // Only a click on the column already sorted flips the direction. A new column keeps the
    // current direction, so after a descending zone sort, a click on the name column sorts names
    // descending.
    if (column == sortColumn) descending = !descending;
    sortColumn = column;
    return descending;
}

void SortChannels(std::vector<Sensor*>& rows, int column, bool descending) {
    auto less = [column](const Sensor* a, const Sensor* b) {
        switch (column) {
            case 1: return lowered(a->name) < lowered(b->name);
            case 2: return a->colour < b->colour;
            case 3: return a->zone < b->zone;
            case 4: return a->alarmDelay < b->alarmDelay;
            // Column 0 and any other unlisted column sort by channel number.
            default: return a->channelNumber < b->channelNumber;
        }
    };
    if (descending) {
        // Descending swaps the arguments instead of reversing the result, so stable_sort still
        // keeps channels with equal keys in their original order.
        std::stable_sort(rows.begin(), rows.end(),
                         [&less](const Sensor* a, const Sensor* b) { return less(b, a); });
    } else {
        std::stable_sort(rows.begin(), rows.end(), less);
    }
}

ChannelSelectionDialog::ChannelSelectionDialog(QWidget* parent, std::vector<Sensor>& channels,
                                               User& user)
    : QDialog(parent), channels_(channels), user_(user) {
    setWindowTitle(qtString(str::ChannelSelectionTitle));
    auto* layout = new QVBoxLayout(this);

    list_ = new ColourListCtrl(this);
    list_->setColumns(
        {qtString(str::ChanHeading), qtString(str::DescriptionHeading),
         qtString(str::ColourHeading), qtString(str::ZoneHeading), qtString(str::DelayHeading)},
        {40, 150, 45, 45, 50});
    list_->setToolTip(qtString(str::ChannelListTip));
    list_->setMinimumWidth(360);
    layout->addWidget(list_);

    auto* edits = new QHBoxLayout;
    edits->addWidget(new QLabel(qtString(str::AlarmDelayLabel), this));
    delay_ = new StepRequestSpinBox(this);
    delay_->setRange(0, kMaxAlarmDelay);
    delay_->setToolTip(qtString(str::AdjustDelayTip));
    edits->addWidget(delay_);
    edits->addWidget(new QLabel(qtString(str::MinsLabel), this));
    edits->addWidget(new QLabel(qtString(str::ZoneLabel), this));
    zone_ = new StepRequestSpinBox(this);
    zone_->setRange(1, kMaxZone);
    edits->addWidget(zone_);
    layout->addLayout(edits);

    auto* buttonsRow = new QHBoxLayout;
    auto* all = new QPushButton(qtString(str::SelectAllButton), this);
    all->setToolTip(qtString(str::SelectAllChannelsTip));
    auto* none = new QPushButton(qtString(str::DeselectAllButton), this);
    none->setToolTip(qtString(str::DeselectAllChannelsTip));
    auto* colour = new QPushButton(qtString(str::ColourButton), this);
    colour->setToolTip(qtString(str::ChangeColourTip));
    // These buttons are not auto-default, so Enter goes to OK rather than to whichever of these
    // buttons had the focus.
    for (QPushButton* b : {all, none, colour}) {
        b->setAutoDefault(false);
        buttonsRow->addWidget(b);
    }
    layout->addLayout(buttonsRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(all, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { deselectAll(); });
    connect(colour, &QPushButton::clicked, this, [this] { chooseColour(); });
    // The spin boxes' arrows only emit a request; spinDelay and spinZone decide whether and how to
    // step.
    connect(delay_, &StepRequestSpinBox::stepRequested, this, [this](int s) { spinDelay(s); });
    connect(zone_, &StepRequestSpinBox::stepRequested, this, [this](int s) { spinZone(s); });
    connect(delay_, &QSpinBox::editingFinished, this, [this] { applyDelayEdit(); });
    connect(zone_, &QSpinBox::editingFinished, this, [this] { applyZoneEdit(); });
    connect(list_, &ColourListCtrl::cellStepped, this,
            [this](int row, int column, int step) { clickCell(row, column, step); });
    connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortBy(column); });

    fillRows();
}

void ChannelSelectionDialog::fillRows() {
    std::vector<Sensor*> rows;
    for (Sensor& s : channels_) rows.push_back(&s);
    SortChannels(rows, sortColumn_, descending_);
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // Column 0 must be written before showRow, because showRow finds the channel by parsing
        // this text. The leading spaces are skipped by atoi.
        list_->setCellText(r, 0, format("  %d", rows[static_cast<std::size_t>(r)]->channelNumber + 1));
        showRow(r);
    }
}

void ChannelSelectionDialog::showRow(int row) {
    const Sensor* s = channelOfRow(row);
    if (s == nullptr) return;
    list_->setCellText(row, 1, s->name);
    list_->setCellText(row, 2, ColourValueText(s->colour));
    list_->setCellText(row, 3, s->ZoneText());
    list_->setCellText(row, 4, s->DelayText());
}

Sensor* ChannelSelectionDialog::channelOfRow(int row) {
    const std::string number = list_->cellText(row, 0);
    // An empty number cell, or a number with no matching channel, gives nullptr, and callers then
    // leave the row alone.
    if (number.empty()) return nullptr;
    const int channel = std::atoi(number.c_str()) - 1;
    for (Sensor& s : channels_)
        if (s.channelNumber == channel) return &s;
    return nullptr;
}

int ChannelSelectionDialog::rowOfChannel(int channelNumber) const {
    for (int r = 0; r < list_->rowCount(); ++r)
        if (std::atoi(list_->cellText(r, 0).c_str()) - 1 == channelNumber) return r;
    return -1;
}

void ChannelSelectionDialog::clickCell(int row, int column, int step) {
    Sensor* s = channelOfRow(row);
    if (s == nullptr) return;
    switch (column) {
        // Colour opens the chooser, which redraws the row itself. Zone and delay wrap between 0
        // and their maximum. Other columns do nothing.
        case 2: chooseColourOf(row); return;
        case 3: s->zone = StepAround(s->zone, step, kMaxZone); break;
        case 4: s->alarmDelay = StepAround(s->alarmDelay, step, kMaxAlarmDelay); break;
        default: return;
    }
    showRow(row);
}

void ChannelSelectionDialog::sortBy(int column) {
    // The selection follows its channels into their new rows.
    std::vector<int> selected;
    // Rows are remembered as channel numbers before refilling, because fillRows reorders the rows
    // and the old row indexes would then point at other channels.
    for (int row : list_->selectedRowNumbers())
        if (const Sensor* s = channelOfRow(row)) selected.push_back(s->channelNumber);
    SortDirectionAfterClick(column, sortColumn_, descending_);
    fillRows();
    setSelected(selected);
}

void ChannelSelectionDialog::setSelected(const std::vector<int>& channelNumbers) {
    list_->clearSelection();
    for (int channel : channelNumbers) {
        const int row = rowOfChannel(channel);
        // A channel not found in the list is skipped, and each found row is selected whole.
        if (row < 0) continue;
        list_->selectionModel()->select(list_->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void ChannelSelectionDialog::selectAll() { list_->selectAll(); }
void ChannelSelectionDialog::deselectAll() { list_->clearSelection(); }

bool ChannelSelectionDialog::requireSelection() {
    if (!list_->selectedRowNumbers().isEmpty()) return true;
    user_.message(loadString(str::SelectLineFirst));
    return false;
}

void ChannelSelectionDialog::spinDelay(int step) {
    // Without a selection, the step is refused before the edit's value changes.
    if (!requireSelection()) return;
    delay_->setValue(delay_->value() + step);  // held to 0..240 by the edit
    applyDelayEdit();
}

void ChannelSelectionDialog::spinZone(int step) {
    if (!requireSelection()) return;
    zone_->setValue(zone_->value() + step);  // held to 1..10 by the edit
    applyZoneEdit();
}

void ChannelSelectionDialog::applyDelayEdit() {
    for (int row : list_->selectedRowNumbers()) {
        // With nothing selected, nothing changes. showRow ignores rows that have no channel.
        if (Sensor* s = channelOfRow(row)) s->alarmDelay = delay_->value();
        showRow(row);
    }
}

void ChannelSelectionDialog::applyZoneEdit() {
    for (int row : list_->selectedRowNumbers()) {
        if (Sensor* s = channelOfRow(row)) s->zone = zone_->value();
        showRow(row);
    }
}

void ChannelSelectionDialog::chooseColour() {
    const QList<int> rows = list_->selectedRowNumbers();
    // Only the first selected row gets a new colour; the others keep theirs.
    if (!rows.isEmpty()) chooseColourOf(rows.front());
}

void ChannelSelectionDialog::chooseColourOf(int row) {
    Sensor* s = channelOfRow(row);
    if (s == nullptr) return;
    const QColor chosen = QColorDialog::getColor(ToQColor(s->colour), this);
    // QColorDialog returns an invalid colour when cancelled, so the channel keeps its colour.
    if (!chosen.isValid()) return;
    s->colour = FromQColor(chosen);
    showRow(row);
}

}  // namespace vantor
