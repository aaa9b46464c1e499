#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "setup/cu/CuSheetHost.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantor {

class PortSession;
class TransmitterSearch;

// "Search for &Transmitters", the page of the collection-unit sheet that shows the
// station's transmitter list as a sortable table. Through the collection unit it searches
// for transmitters (the unit reports what it hears; a poll every 1500 ms merges each
// transmitter into the list); the user adds, edits, deletes, renumbers and un-allocates
// transmitters, and clears or reloads the list. The transmitter current here is the one
// the sheet's transmitter page edits. While it searches the page holds the unit's port.
class SensorSearchPage : public QWidget, public CuSheetPage {
    Q_OBJECT

public:
    SensorSearchPage(CuSheetHost& sheet, QWidget* parent);
    ~SensorSearchPage() override;

    // The list takes the unit's allocation; the unit takes the list's when the page
    // leaves. Closing the sheet stops a search.
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnSheetClosing() override;

    // The transmitter's row is updated or added (when the unit shows it), and it becomes
    // the sheet's current transmitter.
    void ShowTransmitter(Sensor* sensor);
    // Rows for every transmitter of the list, sorted, the current one selected.
    void RefreshList();
    // The column's sort; the same column again turns the direction round.
    void OnColumnClick(int column);

    // "&Search" / "Stop Search".
    void OnSearch();
    void StartSearch();
    void StopSearch();
    // What the poll timer does: the packets the unit forwarded go into the search.
    void PollForTransmitters();

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnUnallocate();
    void OnRenumber();
    void OnClear();
    void OnReload();

    bool searching() const { return searching_; }
    // Runs while searching, every 1500 ms.
    const QTimer& pollTimer() const { return pollTimer_; }
    int foundCount() const;
    int sortColumn() const { return sortColumn_; }
    // The direction is shared by every search page of the program.
    static bool sortDescending();
    static void setSortDescending(bool descending);
    // The transmitters of the rows, top to bottom.
    std::vector<Sensor*> rows() const;
    QTreeWidget* table() const { return table_; }

private:
    QTreeWidgetItem* itemOf(const Sensor* sensor) const;
    static Sensor* sensorOf(const QTreeWidgetItem* item);
    // Updates or adds the row without touching the sheet's current transmitter; false when
    // the unit does not show the transmitter.
    bool showRow(Sensor* sensor);
    void sortRows();
    void selectRowOf(const Sensor* sensor);
    void makeCurrent(Sensor* sensor);
    std::vector<Sensor*> selectedTransmitters() const;
    void clearRows();
    void showCount(int textId);
    void endSearch();

    CuSheetHost& sheet_;
    QTreeWidget* table_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* count_ = nullptr;
    int sortColumn_ = 1;
    bool searching_ = false;
    std::unique_ptr<TransmitterSearch> search_;
    std::unique_ptr<PortSession> session_;
    QTimer pollTimer_;
};

// The page, for the sheet that builds its pages from factories.
QWidget* MakeSensorSearchPage(CuSheetHost& sheet, QWidget* parent);

}  // namespace vantor
