/*
 * Shows the station alarm list in a non-modal dialog. AlarmListModel presents the alarms of an
 * AppAlarmList through rows_, a vector of indexes into that list, so sorting reorders only the
 * indexes and the list itself keeps its order. The dialog reads the list file when it is built,
 * sorts on header clicks, and runs Clear, Load and Save through an optional password hook.
 * Clicking a single row passes that alarm's file to the open hook, then acknowledges, saves and
 * refreshes; closing the window saves too.
 */
#include "app/AlarmListDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/Clock.h"
#include "base/LocalTime.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/AlarmList.h"
#include "model/TextExport.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// title is a string id given to qtString and width is a pixel width for setColumnWidth. The
// entries must follow the order of AlarmColumn, because a header section number is cast straight
// to AlarmColumn.
struct ColumnSpec {
    int title;
    int width;
};

constexpr std::array<ColumnSpec, kAlarmColumnCount> kColumns{{
    {str::TypeHeading, 50},
    {str::SerialNoHeading, 50},
    {str::FilesHeading, 50},
    {str::ProjectHeading, 75},
    {str::DescriptionHeading, 100},
    {str::ValueHeading, 50},
    {str::ReceivedHeading, 100},
    {str::AcknowledgedHeading, 100},
}};

// Uses only operator< and gives -1, 0 or 1.
template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareText(const std::string& a, const std::string& b) {
    // QString::compare can return any negative or positive number; threeWay brings it to -1, 0 or
    // 1. Case is ignored, so "abc" and "ABC" compare equal.
    const int c = qt(a).compare(qt(b), Qt::CaseInsensitive);
    return threeWay(c, 0);
}

}  // namespace

// Value compares the shown text rather than a number, so "10" sorts before "9". Acknowledged gives
// 0 for every pair, so sorting on it leaves the current order in place.
int CompareAlarms(const Alarm& a, const Alarm& b, AlarmColumn column) {
    switch (column) {
        case AlarmColumn::Type:
            return threeWay(a.kind, b.kind);
        case AlarmColumn::SerialNo:
            return threeWay(a.serialNumber, b.serialNumber);
        case AlarmColumn::File:
            return compareText(a.fileName, b.fileName);
        case AlarmColumn::Project:
            return compareText(a.projectName, b.projectName);
        case AlarmColumn::Description:
            return compareText(a.description, b.description);
        case AlarmColumn::Value:
            return compareText(a.valueText, b.valueText);
        case AlarmColumn::Received:
            return threeWay(a.raisedTime, b.raisedTime);
        case AlarmColumn::Acknowledged:
            return 0;
    }
    return 0;
}

AlarmListModel::AlarmListModel(AppAlarmList& list, std::string dateTimeFormat, QObject* parent)
    : QAbstractTableModel(parent), list_(list), dateTimeFormat_(std::move(dateTimeFormat)) {}

int AlarmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kAlarmColumnCount;
}

QVariant AlarmListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The station list may shrink (emptied, or loaded again) before the rows are
    // rebuilt: a row past its end shows nothing until the next Refresh.
    if (rows_.at(static_cast<std::size_t>(index.row())) >= list_.size()) return {};
    return qt(text(index.row(), static_cast<AlarmColumn>(index.column())));
}

QVariant AlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kAlarmColumnCount)
        return {};
    return qtString(kColumns[static_cast<std::size_t>(section)].title);
}

// Rebuilds rows_ as 0..size-1 in list order, which drops any sort made earlier.
void AlarmListModel::Refresh() {
    beginResetModel();
    rows_.clear();
    for (std::size_t i = 0; i < list_.size(); ++i) rows_.push_back(i);
    endResetModel();
}

// Empties only the rows, not the list. Clear calls this before RemoveAllAlarms, so the view never
// holds indexes into a list that has just been emptied.
void AlarmListModel::RemoveRows() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void AlarmListModel::SortRows(AlarmColumn column, bool reverse) {
    emit layoutAboutToBeChanged();
    // stable_sort keeps alarms with equal keys in their previous order, in both directions,
    // because reverse only swaps which sign counts as "before".
    std::stable_sort(rows_.begin(), rows_.end(), [&](std::size_t a, std::size_t b) {
        const int c = CompareAlarms(list_.at(a), list_.at(b), column);
        return reverse ? c > 0 : c < 0;
    });
    emit layoutChanged();
}

// Returns a mutable reference through rows_; an out-of-range row makes rows_.at throw.
Alarm& AlarmListModel::alarmAt(int row) const {
    return list_.at(rows_.at(static_cast<std::size_t>(row)));
}

std::string AlarmListModel::text(int row, AlarmColumn column) const {
    const Alarm& a = alarmAt(row);
    switch (column) {
        case AlarmColumn::Type:
            return loadString(a.kind);
        case AlarmColumn::SerialNo:
            return std::to_string(a.serialNumber);
        case AlarmColumn::File:
            return a.fileName;
        case AlarmColumn::Project:
            return a.projectName;
        case AlarmColumn::Description:
            return a.description;
        case AlarmColumn::Value:
            return a.valueText;
        case AlarmColumn::Received:
            return formatLocalTime(dateTimeFormat_.c_str(), a.raisedTime);
        case AlarmColumn::Acknowledged:
            // A zero acknowledgement time means the alarm has not been acknowledged, and the cell
            // stays blank.
            return a.acknowledgedTime == 0
                       ? std::string()
                       : formatLocalTime(dateTimeFormat_.c_str(), a.acknowledgedTime);
    }
    return {};
}

AlarmListDialog::AlarmListDialog(QWidget* parent, AppAlarmList& list, std::string appDirectory,
                                 const Clock& clock, User& user, const std::string& shortDateFormat,
                                 AlarmListHooks hooks)
    : QDialog(parent),
      list_(list),
      appDirectory_(std::move(appDirectory)),
      clock_(clock),
      user_(user),
      hooks_(std::move(hooks)) {
    setModal(false);
    setWindowTitle(qtString(str::AlarmsTitle));
    auto* layout = new QVBoxLayout(this);

    model_ = new AlarmListModel(list_, DateTimeFormat(false, shortDateFormat), this);
    view_ = new QTreeView(this);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setModel(model_);
    QHeaderView* header = view_->header();
    header->setSectionsClickable(true);
    // Sorting is driven by the sectionClicked connection below, not by the view's own sorting, so
    // no indicator is shown.
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    for (int c = 0; c < kAlarmColumnCount; ++c)
        view_->setColumnWidth(c, kColumns[static_cast<std::size_t>(c)].width);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int section) { SortBy(static_cast<AlarmColumn>(section)); });
    connect(view_, &QAbstractItemView::clicked, this, &AlarmListDialog::rowClicked);
    layout->addWidget(view_);

    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(qtString(str::AlarmListClear), this);
    load_ = new QPushButton(qtString(str::AlarmListLoad), this);
    save_ = new QPushButton(qtString(str::AlarmListSave), this);
    for (QPushButton* b : {clear_, load_, save_}) {
        // Without this, Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    connect(clear_, &QPushButton::clicked, this, [this] { Clear(); });
    connect(load_, &QPushButton::clicked, this, [this] { Load(); });
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    layout->addLayout(buttons);
    resize(600, 300);

    // The window opens on its own when an event arrives at an unattended station: the
    // file it shows is read without asking for the password, which only guards the
    // user's "&Load" replacing the list.
    list_.LoadFromFile(appDirectory_);
    Refresh();
}

void AlarmListDialog::Refresh() {
    model_->Refresh();
}

void AlarmListDialog::AcknowledgeFile(const std::string& fileName) {
    const Time now = clock_.now();
    // Only alarms that still have a row are looked at; after Clear removes the rows, nothing is
    // acknowledged. If Save is refused by the password hook, the acknowledgements stay in memory
    // only, and Refresh undoes any sort.
    for (int row = model_->rowCount() - 1; row >= 0; --row) {
        Alarm& a = model_->alarmAt(row);
        if (a.fileName == fileName && a.acknowledgedTime == 0) a.acknowledgedTime = now;
    }
    Save();
    Refresh();
}

void AlarmListDialog::SortBy(AlarmColumn column) {
    const int c = static_cast<int>(column);
    // A second click on the same column reverses the order. A click on another column keeps
    // reverse_ as it is: Type, Type, then Project sorts Project in reverse.
    if (c == lastSorted_) reverse_ = !reverse_;
    lastSorted_ = c;
    model_->SortRows(column, reverse_);
}

bool AlarmListDialog::passwordAllows() const {
    // With no hook set, every action is allowed.
    return !hooks_.checkPassword || hooks_.checkPassword(false);
}

bool AlarmListDialog::Clear() {
    if (!passwordAllows()) return false;
    model_->RemoveRows();
    list_.RemoveAllAlarms();
    return true;
}

bool AlarmListDialog::Load() {
    if (!passwordAllows()) return false;
    list_.LoadFromFile(appDirectory_);
    Refresh();
    return true;
}

bool AlarmListDialog::Save() {
    if (!passwordAllows()) return false;
    return list_.SaveToFile(appDirectory_, clock_.now(), user_);
}

// The countdown replaces the window title until RestoreTitle puts the usual one back.
void AlarmListDialog::ShowSendCountdown(const std::string& text) {
    setTitle(text);
}

void AlarmListDialog::setTitle(const std::string& text) {
    setWindowTitle(qt(text));
}

void AlarmListDialog::RestoreTitle() {
    setWindowTitle(qtString(str::AlarmsTitle));
}

void AlarmListDialog::reject() {
    QDialog::reject();
    // The closed hook runs after the dialog has been hidden, both for Escape and for the window's
    // close button.
    if (hooks_.closed) hooks_.closed();
}

void AlarmListDialog::closeEvent(QCloseEvent* event) {
    // Saving comes first and goes through the password hook like any other Save.
    Save();
    QDialog::closeEvent(event);  // closes through reject()
}

void AlarmListDialog::rowClicked(const QModelIndex& index) {
    // With several rows selected, a click only changes the selection and opens nothing.
    if (!index.isValid() || view_->selectionModel()->selectedRows().size() != 1) return;
    // A copy: acknowledging rebuilds the rows, and opening may add alarms.
    const std::string fileName = model_->alarmAt(index.row()).fileName;
    const Time raised = model_->alarmAt(index.row()).raisedTime;
    // A missing openFile hook counts as not opened. The file's alarms are acknowledged either way,
    // before the message or the jump to the raised time.
    const bool opened = hooks_.openFile && hooks_.openFile(fileName);
    AcknowledgeFile(fileName);
    if (!opened)
        user_.message(loadString(str::CannotFindFile));
    else if (hooks_.showOpenedAt)
        hooks_.showOpenedAt(raised);
}

}  // namespace vantor
