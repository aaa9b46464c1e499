#pragma once

#include <QDialog>
#include <QSpinBox>
#include <string>
#include <vector>

namespace vantor {

class ColourListCtrl;
class Sensor;
class User;

inline constexpr int kMaxZone = 10;
inline constexpr int kMaxAlarmDelay = 240;

// One click step of a zone (0..10) or an alarm delay (0..240): below 0 it becomes
// `max`, above `max` it becomes 0.
int StepAround(int value, int step, int max);

// The sort of a column head click: clicking the head of the column already sorted
// flips the shared direction first. Returns whether the sort is descending.
bool SortDirectionAfterClick(int column, int& sortColumn, bool& descending);

// The order of channels sorted by a column (0 channel number, 1 name ignoring case,
// 2 colour, 3 zone, 4 alarm delay), ascending or descending; equal keys keep their order.
void SortChannels(std::vector<Sensor*>& rows, int column, bool descending);

// A spin box whose arrows ask before they step: the owner decides what a step does.
class StepRequestSpinBox : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;
    void stepBy(int steps) override { emit stepRequested(steps); }

signals:
    void stepRequested(int steps);
};

// "VANTOR Channel Selection": colour, zone and alarm delay of a recording's channels.
// It edits the channels it is given (copies of the unit's); the caller takes the
// values back on OK.
class ChannelSelectionDialog : public QDialog {
    Q_OBJECT

public:
    ChannelSelectionDialog(QWidget* parent, std::vector<Sensor>& channels, User& user);

    ColourListCtrl* list() const { return list_; }
    // The channel shown in a row: the number in its first column less 1.
    Sensor* channelOfRow(int row);
    int rowOfChannel(int channelNumber) const;

    // A click on a cell with its step (-1 left, +1 right or double): the colour
    // chooser on the colour column, the zone or the delay stepped round their range.
    void clickCell(int row, int column, int step);
    // A column head click.
    void sortBy(int column);
    int sortColumn() const { return sortColumn_; }
    bool sortDescending() const { return descending_; }

    void selectAll();
    void deselectAll();
    // The spin buttons: every selected row's channel takes the edit's value plus the
    // step; with no row selected the user is told to select one.
    void spinDelay(int step);
    void spinZone(int step);
    // The edits losing the focus: every selected row's channel takes the edit's value.
    void applyDelayEdit();
    void applyZoneEdit();
    // The colour chooser for the first selected row.
    void chooseColour();

    QSpinBox* delayEdit() const { return delay_; }
    QSpinBox* zoneEdit() const { return zone_; }

private:
    void fillRows();
    void showRow(int row);
    void chooseColourOf(int row);
    // False (after telling the user) when no row is selected.
    bool requireSelection();
    void setSelected(const std::vector<int>& channelNumbers);

    std::vector<Sensor>& channels_;
    User& user_;
    ColourListCtrl* list_ = nullptr;
    StepRequestSpinBox* delay_ = nullptr;
    StepRequestSpinBox* zone_ = nullptr;
    int sortColumn_ = 0;
    bool descending_ = false;
};

}  // namespace vantor
