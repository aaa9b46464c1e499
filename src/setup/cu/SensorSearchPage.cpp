/*
 * Shows the sheet's transmitter list as a table in which each row carries a raw Sensor pointer
 * into that list. Because of this, every action that removes or replaces list entries first clears
 * the rows and drops the sheet's current transmitter. Entering the page pulls the unit's
 * allocation into the list, and leaving it pushes the allocation back. A search opens a
 * PortSession and starts the unit's transmitter search; the poll timer then feeds each forwarded
 * packet to a TransmitterSearch, which merges transmitters into the list, and endSearch undoes all
 * of it. Sorting reorders the rows with CompareTransmitters on one column, in a direction kept in
 * a file-wide flag.
 */
#include "setup/cu/SensorSearchPage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/ArchiveError.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "comms/PortSession.h"
#include "comms/cu/CuReporting.h"
#include "comms/cu/CuTransmitterSearch.h"
#include "model/Logger.h"
#include "platform/QtText.h"
#include "sensors/ReadingCode.h"
#include "sensors/SensorGroup.h"
#include "sensors/TransmitterSearch.h"
#include "setup/ChannelSelectionDialog.h"
#include "setup/ClearListDialog.h"
#include "setup/RenumberDialog.h"
#include "sheets/SearchPageRules.h"

namespace vantor {

namespace {

// The unit's `live` after a search.
constexpr int kLiveAfterSearch = 1;

// A table column: its heading's string id and its width in dialog units.
struct Column {
    int heading;
    int widthDialogUnits;
};
// Indexed by the column constants (kZoneColumn and the rest), so the order here must match theirs
// and the count must equal kSearchColumnCount.
constexpr Column kColumns[kSearchColumnCount] = {
    {str::ZoneHeading, 40},  {str::ChanHeading, 40},  {str::SerialNoHeading, 70},
    {str::TypeHeading, 100}, {str::ValueHeading, 45}, {str::HighHeading, 40},
    {str::LowHeading, 40},   {str::DelayHeading, 40}, {str::DescriptionHeading, 150},
};

// The sort direction. It lives outside any page, so a direction chosen on one search page carries
// over to the next; sortDescending and setSortDescending read and write it.
bool gDescending = false;  // shared by every search page, as the column heads show it

// The default case covers the description column and any other index, which both show the
// transmitter's name.
std::string columnText(Sensor& s, int column) {
    switch (column) {
        case kZoneColumn:
            return s.ZoneText();
        case kChannelColumn:
            return s.ChannelText();
        case kSerialColumn:
            return s.SerialText();
        case kTypeColumn:
            return s.LongTypeName();
        case kValueColumn:
            return s.CurrentValueText();
        case kHighColumn:
            return s.HighLimitText();
        case kLowColumn:
            return s.LowLimitText();
        case kDelayColumn:
            return s.DelayText();
        default:
            return s.name;
    }
}

}  // namespace

SensorSearchPage::SensorSearchPage(CuSheetHost& sheet, QWidget* parent)
    : QWidget(parent), sheet_(sheet) {
    setWindowTitle(qtString(str::SearchPageTitle));
    table_ = new QTreeWidget(this);
    table_->setObjectName("transmitterList");
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setAllColumnsShowFocus(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headings;
    for (const Column& c : kColumns) headings << qtString(c.heading);
    table_->setHeaderLabels(headings);
    table_->header()->setSectionsClickable(true);
    table_->header()->setSortIndicatorShown(true);
    table_->header()->setStretchLastSection(true);
    // A dialog unit is a quarter of the average character width, so the columns grow with
    // the font and the screen's scaling.
    const int charWidth = QFontMetrics(table_->font()).averageCharWidth();
    // For example, with an average character width of 8 pixels, a 40-unit column becomes 40 * 8 /
    // 4 = 80 pixels wide.
    for (int i = 0; i < kSearchColumnCount; ++i)
        table_->header()->resizeSection(i, kColumns[i].widthDialogUnits * charWidth / 4);
    connect(table_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnColumnClick(column); });
    connect(table_, &QTreeWidget::itemActivated, this, [this] { OnEdit(); });

    auto* buttons = new QVBoxLayout;
    // Each button calls its member slot on this page and is added to the side column in the order
    // the calls below run, with the found-count label after the last one.
    auto addButton = [&](const char* name, int label, int tip, void (SensorSearchPage::*slot)()) {
        auto* button = new QPushButton(qtString(label), this);
        button->setObjectName(name);
        button->setToolTip(qtString(tip));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    searchButton_ = addButton("searchButton", str::SearchButtonLabel, str::SearchTip,
                              &SensorSearchPage::OnSearch);
    addButton("reloadButton", str::ReloadButtonLabel, str::ReloadTip, &SensorSearchPage::OnReload);
    addButton("clearButton", str::ClearButtonLabel, str::ClearListTip, &SensorSearchPage::OnClear);
    addButton("editButton", str::EditButtonLabel, str::EditTransmitterTip,
              &SensorSearchPage::OnEdit);
    addButton("deleteButton", str::DeleteButtonLabel, str::DeleteTransmittersTip,
              &SensorSearchPage::OnDelete);
    addButton("unallocateButton", str::UnallocateButtonLabel, str::UnallocateTip,
              &SensorSearchPage::OnUnallocate);
    addButton("addButton", str::AddButtonLabel, str::AddTransmitterTip, &SensorSearchPage::OnAdd);
    addButton("renumberButton", str::RenumberButtonLabel, str::RenumberTip,
              &SensorSearchPage::OnRenumber);
    count_ = new QLabel(qtString(str::NoneFound), this);
    count_->setObjectName("foundCount");
    buttons->addWidget(count_);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    pollTimer_.setInterval(kPacketPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &SensorSearchPage::PollForTransmitters);

    // Nothing has been heard from any transmitter on this page yet.
    SensorGroup& list = sheet_.transmitters();
    // Marks every entry as having no signal, so values shown from an earlier visit to the page do
    // not look current.
    for (std::size_t i = 0; i < list.size(); ++i) list.at(i).currentCode = kCodeNoSignal;
}

// The sheet says when it closes (OnSheetClosing), while the unit is still there; by the
// time the page goes the unit may be gone, so only the timer and the port are let go.
SensorSearchPage::~SensorSearchPage() {
    // Stops the timer even if the sheet never sent OnSheetClosing, so it cannot fire into a page
    // being destroyed.
    pollTimer_.stop();
}

// --- the page's place in the sheet ----------------------------------------------------

void SensorSearchPage::OnSetActive() {
    SensorGroup& list = sheet_.transmitters();
    Sensor* current = sheet_.currentTransmitter();
    // The serial is taken before TakeAllocationFromUnit runs, because that call may change which
    // object the current pointer stands for.
    const std::uint32_t serial = current != nullptr ? current->serialNumber : 0;
    TakeAllocationFromUnit(list, sheet_.unit(), current);
    // The current transmitter may have been the unit's copy; the list's entry takes over.
    if (current != nullptr) {
        if (Sensor* entry = list.FindSerial(serial); entry != nullptr && entry != current)
            sheet_.setCurrentTransmitter(entry);
    }
    // Each activation starts sorted by channel; the direction is kept from before.
    sortColumn_ = kChannelColumn;
    RefreshList();
}

bool SensorSearchPage::OnKillActive() {
    // Never refuses to let the page go; the list's allocation is written into the unit each time
    // the page is left.
    GiveAllocationToUnit(sheet_.unit(), sheet_.transmitters());
    return true;
}

void SensorSearchPage::OnSheetClosing() {
    // Ends the search while the unit and its port still exist, which is not certain by the time
    // the destructor runs.
    if (searching_) StopSearch();
    pollTimer_.stop();
}

// --- rows ------------------------------------------------------------------------------

Sensor* SensorSearchPage::sensorOf(const QTreeWidgetItem* item) {
    // The row stores the Sensor's address as a quintptr in column 0 under Qt::UserRole; this
    // converts it back.
    return item == nullptr
               ? nullptr
               : reinterpret_cast<Sensor*>(item->data(0, Qt::UserRole).value<quintptr>());
}

QTreeWidgetItem* SensorSearchPage::itemOf(const Sensor* sensor) const {
    // A linear scan of the rows, so finding a row costs time in proportion to the number of rows
    // shown.
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = table_->topLevelItem(i);
        if (sensorOf(item) == sensor) return item;
    }
    return nullptr;
}

std::vector<Sensor*> SensorSearchPage::rows() const {
    std::vector<Sensor*> out;
    for (int i = 0; i < table_->topLevelItemCount(); ++i)
        out.push_back(sensorOf(table_->topLevelItem(i)));
    return out;
}

bool SensorSearchPage::showRow(Sensor* sensor) {
    // A transmitter the unit does not show gets no new row and stays out of the table.
    if (sensor == nullptr || !TransmitterShown(*sensor, sheet_.unit())) return false;
    QTreeWidgetItem* item = itemOf(sensor);
    if (item == nullptr) {
        item = new QTreeWidgetItem(table_);
        // A new row records its Sensor once; later calls only rewrite the text of all the columns.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(sensor)));
    }
    for (int c = 0; c < kSearchColumnCount; ++c) item->setText(c, qt(columnText(*sensor, c)));
    return true;
}

void SensorSearchPage::ShowTransmitter(Sensor* sensor) {
    if (!showRow(sensor)) return;
    makeCurrent(sensor);
}

void SensorSearchPage::makeCurrent(Sensor* sensor) {
    // Sets the sheet's current transmitter first, then has the sheet show it on the transmitter
    // page.
    sheet_.setCurrentTransmitter(sensor);
    sheet_.ShowTransmitter(sensor);
}

void SensorSearchPage::sortRows() {
    // The selection and the current row are saved before every row is taken out, and restored
    // after the rows are put back, so the user's selection survives the reordering.
    const std::vector<Sensor*> selected = selectedTransmitters();
    Sensor* current = sensorOf(table_->currentItem());
    std::vector<QTreeWidgetItem*> items;
    while (table_->topLevelItemCount() > 0) items.push_back(table_->takeTopLevelItem(0));
    const int column = sortColumn_;
    // stable_sort keeps rows that compare equal in their previous order, so sorting again by
    // another column keeps the earlier order among ties.
    std::stable_sort(items.begin(), items.end(), [column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareTransmitters(*sensorOf(a), *sensorOf(b), column, gDescending) < 0;
    });
    for (QTreeWidgetItem* item : items) table_->addTopLevelItem(item);
    table_->header()->setSortIndicator(sortColumn_,
                                       gDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (QTreeWidgetItem* item = itemOf(current))
        table_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    for (Sensor* s : selected)
        if (QTreeWidgetItem* item = itemOf(s)) item->setSelected(true);
}

void SensorSearchPage::selectRowOf(const Sensor* sensor) {
    QTreeWidgetItem* item = itemOf(sensor);
    if (item == nullptr) return;
    table_->setCurrentItem(item);
    table_->scrollToItem(item);
}

void SensorSearchPage::RefreshList() {
    SensorGroup& list = sheet_.transmitters();
    // Updates or adds a row for each entry; rows for entries that TransmitterShown rejects are
    // neither added nor removed here.
    for (std::size_t i = 0; i < list.size(); ++i) showRow(&list.at(i));
    sortRows();
    Sensor* current = sheet_.currentTransmitter();
    // When the sheet's current transmitter has no row, the top row becomes current. With an empty
    // table the sheet's current transmitter is left as it was.
    if (itemOf(current) == nullptr) {
        current = table_->topLevelItemCount() > 0 ? sensorOf(table_->topLevelItem(0)) : nullptr;
        if (current != nullptr) makeCurrent(current);
    }
    selectRowOf(current);
}

void SensorSearchPage::clearRows() {
    table_->clear();
}

std::vector<Sensor*> SensorSearchPage::selectedTransmitters() const {
    std::vector<Sensor*> out;
    for (int i = 0; i < table_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = table_->topLevelItem(i);
        if (item->isSelected()) out.push_back(sensorOf(item));
    }
    return out;
}

void SensorSearchPage::OnColumnClick(int column) {
    // SortDirectionAfterClick updates sortColumn_ and the shared direction together before the
    // rows are reordered.
    SortDirectionAfterClick(column, sortColumn_, gDescending);
    sortRows();
}

bool SensorSearchPage::sortDescending() {
    return gDescending;
}

void SensorSearchPage::setSortDescending(bool descending) {
    gDescending = descending;
}

// --- the search ------------------------------------------------------------------------

int SensorSearchPage::foundCount() const {
    // Before the first search there is no TransmitterSearch, so the count reads 0.
    return search_ ? search_->foundCount() : 0;
}

void SensorSearchPage::showCount(int textId) {
    count_->setText(qtFormat(textId, {foundCount()}));
    count_->setVisible(true);
}

void SensorSearchPage::OnSearch() {
    if (searching_) {
        StopSearch();
    } else {
        StartSearch();
    }
}

void SensorSearchPage::StartSearch() {
    CommContext* comm = sheet_.comm();
    // Without a port, or while a search is already running, the click does nothing.
    if (comm == nullptr || searching_) return;
    Logger& unit = sheet_.unit();
    searchButton_->setText(qtString(str::StopSearchButton));
    showCount(str::SearchingFound);
    // The session is opened before the unit is asked to search; if the unit refuses, endSearch
    // closes the session again while searching_ is still false.
    session_ = std::make_unique<PortSession>(*comm, unit);
    if (StartTransmitterSearch(*session_) != CommResult::Ok) {
        endSearch();
        return;
    }
    searching_ = true;
    // The TransmitterSearch is made once and reused; Restart resets it for each new search.
    if (!search_)
        search_ = std::make_unique<TransmitterSearch>(sheet_.transmitters(), unit.unitType);
    search_->Restart();
    showCount(str::SearchingFound);
    pollTimer_.start();
}

void SensorSearchPage::PollForTransmitters() {
    // Guards against a timeout that is already queued when the search ends.
    if (!searching_ || !session_) return;
    if (session_->link() == nullptr) {
        // The port went away under the search.
        StopSearch();
        return;
    }
    for (const std::string& packet : PollPackets(*session_)) {
        for (const TransmitterSearch::Result& r : search_->OnPacket(packet)) {
            // Beeps for each result that is marked announced, possibly several times in one poll.
            if (r.announced) QApplication::beep();
            // A transmitter new to the list shows at once, with or without a reading.
            if (r.readingTaken || itemOf(r.entry) == nullptr) ShowTransmitter(r.entry);
        }
    }
    // Sorts after every poll, so new or changed rows take their place in the order at once.
    showCount(str::SearchingFound);
    sortRows();
}

void SensorSearchPage::StopSearch() {
    // Only a running search is ended; endSearch itself does not check, so it also serves the
    // failed start.
    if (!searching_) return;
    endSearch();
}

// What ends a search, and a search that found no unit.
void SensorSearchPage::endSearch() {
    pollTimer_.stop();
    searching_ = false;
    if (session_) StopTransmitterSearch(*session_);
    session_.reset();
    searchButton_->setText(qtString(str::SearchButton));
    // After any ending, successful or not, the unit's live value is set to the value a search
    // leaves.
    sheet_.unit().live = kLiveAfterSearch;
    showCount(str::StoppedSearchFound);
}

// --- the buttons -------------------------------------------------------------------------

void SensorSearchPage::OnAdd() {
    // AddFound may return null, and then nothing is shown or opened.
    Sensor* added = sheet_.transmitters().AddFound(NewHandEnteredTransmitter());
    if (added == nullptr) return;
    ShowTransmitter(added);
    sheet_.showTransmitterPage();
    RefreshList();
}

void SensorSearchPage::OnEdit() {
    const std::vector<Sensor*> selected = selectedTransmitters();
    // Editing needs exactly one selected row; a double click or Enter on a row arrives here too.
    if (selected.size() != 1) return;
    makeCurrent(selected.front());
    sheet_.showTransmitterPage();
}

void SensorSearchPage::OnDelete() {
    const std::vector<Sensor*> selected = selectedTransmitters();
    if (selected.empty()) return;
    // The row after the last one deleted becomes current (or the last row left).
    const std::vector<Sensor*> shown = rows();
    Sensor* next = nullptr;
    // Walks up from the bottom until the last selected row. For rows A, B, C, D with B selected,
    // next goes D, then C, and stops at B, so C becomes current.
    for (std::size_t i = shown.size(); i-- > 0;) {
        if (std::find(selected.begin(), selected.end(), shown[i]) != selected.end()) break;
        next = shown[i];
    }
    // When the last selected row is the bottom row, the last unselected row above it is taken; if
    // every row is selected, next stays null.
    if (next == nullptr) {
        for (Sensor* s : shown)
            if (std::find(selected.begin(), selected.end(), s) == selected.end()) next = s;
    }
    // No page may keep a transmitter about to be deleted.
    if (next != nullptr) {
        makeCurrent(next);
    } else {
        sheet_.ShowTransmitter(nullptr);
    }
    // The rows hold pointers to the entries, so they are cleared before Remove runs and rebuilt
    // afterwards.
    clearRows();
    for (Sensor* s : selected) sheet_.transmitters().Remove(s);
    RefreshList();
}

void SensorSearchPage::OnUnallocate() {
    if (!sheet_.user().askYesNo(loadString(str::UnallocateAllQuestion))) return;
    sheet_.transmitters().UnallocateAll();
    RefreshList();
}

void SensorSearchPage::OnRenumber() {
    const std::vector<Sensor*> shown = rows();
    const int preset = std::max(RenumberDialog::kLowest,
                                RenumberPreset(sheet_.unit(), static_cast<int>(shown.size())));
    const int upTo = AskRenumberUpTo(this, preset);
    // A value of 0 or less from the dialog leaves the numbers unchanged.
    if (upTo <= 0) return;
    RenumberTransmitters(sheet_.transmitters(), shown, sheet_.unit(), upTo);
    RefreshList();
}

void SensorSearchPage::OnClear() {
    const std::optional<ClearListChoice> choice = AskClearList(this);
    if (!choice) return;
    User& user = sheet_.user();
    SensorGroup& list = sheet_.transmitters();
    // Deleting permanently asks a different question and also removes the list's file, keeping a
    // backup.
    const bool permanently = *choice == ClearListChoice::Permanently;
    const int question = permanently ? str::DeleteListPermanentlyQuestion : str::ClearListQuestion;
    if (!user.askYesNo(loadString(question))) return;
    // Neither the rows nor the transmitter page may outlive the entries.
    sheet_.ShowTransmitter(nullptr);
    clearRows();
    // If the file cannot be deleted, the entries are kept and the rows are rebuilt from them.
    if (permanently && !list.DeleteFileKeepingBackup(sheet_.appDirectory())) {
        user.message(loadString(str::TransmitterListNotDeleted));
        RefreshList();
        return;
    }
    list.RemoveAll();
    // The search starts afresh, so transmitters heard again are added to the now-empty list.
    if (search_) search_->Restart();
    showCount(searching_ ? str::SearchingFound : str::StoppedSearchFound);
}

void SensorSearchPage::OnReload() {
    // The rows and the pages refer to the entries about to be replaced.
    sheet_.ShowTransmitter(nullptr);
    clearRows();
    try {
        // Load replaces the entries in place, so the rows and the transmitter page were let go
        // just before.
        sheet_.transmitters().Load(sheet_.appDirectory());
    } catch (const ArchiveError&) {
        // A damaged file leaves the list as it was.
        const std::string path =
            (std::filesystem::path(sheet_.appDirectory()) / SensorGroup::kFileName).string();
        sheet_.user().message(formatString(str::CannotOpenFile, {path}));
    }
    RefreshList();
}

QWidget* MakeSensorSearchPage(CuSheetHost& sheet, QWidget* parent) {
    return new SensorSearchPage(sheet, parent);
}

}  // namespace vantor
