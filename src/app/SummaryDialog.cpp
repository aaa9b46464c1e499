/*
 * Shows one document's summary in a modeless window owned by the document's frame, built once and
 * refilled by Refresh whenever the document or its zone changes. The read-only edits show the
 * unit's identity, and two ColourListCtrl tables show the zone's events and channels from rows
 * computed elsewhere. The rows are kept in eventRows_ and channelRows_, in the same order as the
 * tables, so a clicked row maps straight back to its SummaryRow and its jump time. The buttons run
 * the document's own commands, clear its alarms or write a text summary. OK, Cancel and the close
 * box only hide the window and report through `dismissed`.
 */
#include "app/SummaryDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/C3WaySplitterFrame.h"
#include "app/CMainFrame.h"
#include "app/CMonitorApp.h"
#include "app/DocumentActions.h"
#include "base/FileMessages.h"
#include "base/StringId.h"
#include "base/User.h"
#include "model/DocumentCommands.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "platform/QtText.h"
#include "setup/ColourListCtrl.h"

namespace vantor {

namespace {

// Room beside a column head's text for the header's margins and sort mark.
constexpr int kHeadPadding = 24;

// Written into the current working directory by printSummary, replacing any earlier file of that
// name.
constexpr const char* kSummaryFileName = "summary.txt";

QPushButton* button(QWidget* parent, int textId, const char* name) {
    auto* b = new QPushButton(qtString(textId), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The buddy gives the label's mnemonic its target field.
QLabel* label(QWidget* parent, int textId, QWidget* buddy) {
    auto* l = new QLabel(qtString(textId), parent);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

// The frame is the parent, so the dialog is destroyed with the frame, while Qt::Window keeps it a
// separate top-level window. The layout must exist before Refresh fills it.
SummaryDialog::SummaryDialog(CMainFrame& main, C3WaySplitterFrame& frame)
    : QDialog(&frame, Qt::Window | Qt::Dialog), main_(main), frame_(&frame) {
    setModal(false);
    buildLayout();
    Refresh();
}

// Dereferences frame_ unchecked; every caller first tests frame_, which the QPointer sets to null
// once the frame is gone.
Logdata& SummaryDialog::document() const {
    return frame_->document();
}

// Parented to the dialog, which then owns it; the object name lets findChild locate each field.
QLineEdit* SummaryDialog::addEdit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

void SummaryDialog::buildLayout() {
    serial1_ = addEdit("serialText1");
    serial2_ = addEdit("serialText2");
    serial3_ = addEdit("serialText3");
    period_ = addEdit("periodText");
    records_ = addEdit("recordCount");
    project_ = addEdit("projectText");
    operator_ = addEdit("operatorText");
    startDate_ = addEdit("startDateText");
    startTime_ = addEdit("startTimeText");
    endDate_ = addEdit("endDateText");
    endTime_ = addEdit("endTimeText");
    dialOut_ = addEdit("dialOutText");
    dialIn_ = addEdit("dialInText");

    auto* identity = new QGridLayout;
    auto* serial = new QHBoxLayout;
    for (QLineEdit* part : {serial1_, serial2_, serial3_}) serial->addWidget(part);
    // The buddy is serial2_, not serial1_, because fillIdentity may hide serial1_.
    identity->addWidget(label(this, str::SerialNoHeading, serial2_), 0, 0);
    identity->addLayout(serial, 0, 1);
    identity->addWidget(label(this, str::SummaryPeriodLabel, period_), 0, 2);
    identity->addWidget(period_, 0, 3);
    identity->addWidget(label(this, str::SummaryRecordCountLabel, records_), 0, 4);
    identity->addWidget(records_, 0, 5);
    // Kept as a member so fillIdentity can hide the label together with project_.
    projectLabel_ = label(this, str::SummaryProjectLabel, project_);
    identity->addWidget(projectLabel_, 1, 0);
    identity->addWidget(project_, 1, 1);
    identity->addWidget(label(this, str::SummaryOperatorLabel, operator_), 1, 2);
    identity->addWidget(operator_, 1, 3);
    identity->addWidget(label(this, str::SummaryStartLabel, startDate_), 2, 0);
    identity->addWidget(startDate_, 2, 1);
    identity->addWidget(startTime_, 2, 2);
    identity->addWidget(label(this, str::SummaryEndLabel, endDate_), 2, 3);
    identity->addWidget(endDate_, 2, 4);
    identity->addWidget(endTime_, 2, 5);
    identity->addWidget(label(this, str::SummaryDialOutLabel, dialOut_), 3, 0);
    identity->addWidget(dialOut_, 3, 1);
    identity->addWidget(label(this, str::SummaryDialInLabel, dialIn_), 3, 2);
    identity->addWidget(dialIn_, 3, 3);

    events_ = new ColourListCtrl(this);
    events_->setObjectName(QStringLiteral("eventsList"));
    channels_ = new ColourListCtrl(this);
    channels_->setObjectName(QStringLiteral("channelsList"));
    for (ColourListCtrl* list : {events_, channels_}) {
        list->horizontalHeader()->setSectionsClickable(true);
        // With stretching off, each column keeps the width that setColumns gives it.
        list->horizontalHeader()->setStretchLastSection(false);
        connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, list](int column) { sortBy(list, column); });
    }
    // The event jump ignores the clicked column, so only the selection is read; channels pass the
    // column because their jump time depends on it.
    connect(events_, &QTableWidget::cellClicked, this, [this] { eventClicked(); });
    connect(channels_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { channelClicked(row, column); });

    QPushButton* clear = button(this, str::SummaryClearEventsButton, "clearEventsButton");
    connect(clear, &QPushButton::clicked, this, [this] { clearEvents(); });
    QPushButton* chans = button(this, str::SummaryChansButton, "channelsButton");
    connect(chans, &QPushButton::clicked, this, [this] {
        runDocumentCommand(static_cast<int>(DocumentActions::Command::SelectChannels));
    });
    QPushButton* zone = button(this, str::SummaryChansButton, "zoneButton");
    connect(zone, &QPushButton::clicked, this,
            [this] { runDocumentCommand(static_cast<int>(DocumentActions::Command::ChangeZone)); });
    QPushButton* print = button(this, str::SummaryPrintButton, "printSummaryButton");
    connect(print, &QPushButton::clicked, this, [this] { printSummary(); });

    auto* eventsHead = new QHBoxLayout;
    eventsHead->addWidget(label(this, str::SummaryEventsLabel, events_));
    eventsHead->addStretch();
    eventsHead->addWidget(clear);

    auto* channelsHead = new QHBoxLayout;
    channelsHead->addWidget(label(this, str::SummaryChannelsLabel, channels_));
    channelsHead->addStretch();
    channelsHead->addWidget(chans);
    channelsHead->addWidget(label(this, str::SummaryChangeZoneLabel, zone));
    channelsHead->addWidget(zone);

    // Accept and reject go through done(), which only hides the window and reports the dismissal.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(print, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(identity);
    layout->addLayout(eventsHead);
    // Both tables take stretch factor 1, so they share any extra height equally.
    layout->addWidget(events_, 1);
    layout->addLayout(channelsHead);
    layout->addWidget(channels_, 1);
    layout->addWidget(buttons);
}

void SummaryDialog::Refresh() {
    // Returns quietly once the frame, and so the document, has been destroyed.
    if (frame_ == nullptr) return;
    Logdata& doc = document();
    fillIdentity();
    // Columns are rebuilt each time because they depend on the document, e.g. its channels.
    setColumns(events_, EventColumns(doc));
    // Event rows are computed against the application clock's current time, so a refresh while
    // recording live brings them up to date.
    eventRows_ = EventRows(doc, main_.app().clock().now());
    showRows(events_, eventRows_);
    setColumns(channels_, ChannelColumns(doc));
    channelRows_ = ChannelRows(doc);
    // Channel rows are re-sorted with the remembered column and direction; event rows are shown in
    // the order EventRows returns.
    SortSummaryRows(channelRows_, sort_.column(), sort_.reverse());
    showRows(channels_, channelRows_);
    setWindowTitle(qtFormat(str::SummaryZoneTitle, {doc.display.currentZone}));
}

void SummaryDialog::fillIdentity() {
    const SummaryIdentity id = SummaryIdentityOf(document(), main_.app().settings.shortDateFormat);
    // The pointers refer into `id`, which outlives the loop below.
    const std::pair<QLineEdit*, const std::string*> texts[] = {
        {serial1_, &id.serial1},       {serial2_, &id.serial2},     {serial3_, &id.serial3},
        {period_, &id.period},         {records_, &id.recordCount}, {project_, &id.projectName},
        {operator_, &id.operatorName}, {startDate_, &id.startDate}, {startTime_, &id.startTime},
        {endDate_, &id.endDate},       {endTime_, &id.endTime},     {dialOut_, &id.dialOut},
        {dialIn_, &id.dialIn},
    };
    for (const auto& [edit, text] : texts) edit->setText(qt(*text));
    serial1_->setVisible(id.serial1Shown);
    project_->setVisible(id.projectShown);
    projectLabel_->setVisible(id.projectShown);
}

// A zero title id gives an empty head, and a zero width hides the column.
void SummaryDialog::setColumns(ColourListCtrl* list, const std::vector<SummaryColumn>& columns) {
    QStringList heads;
    QList<int> widths;
    for (const SummaryColumn& c : columns) {
        heads << (c.title != 0 ? qtString(c.title) : QString());
        widths << c.width;
    }
    // A larger font or display scale must not cut the heads short: a column is at least
    // as wide as its head.
    const QFontMetrics metrics(list->horizontalHeader()->font());
    // Only visible columns are widened. For example, width 60 and a head 50 pixels wide gives
    // max(60, 50 + 24) = 74, while width 0 stays 0 and the column stays hidden.
    for (int c = 0; c < widths.size(); ++c)
        if (widths[c] > 0)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(heads[c]) + kHeadPadding);
    list->setColumns(heads, widths);
    for (int c = 0; c < list->columnCount(); ++c) list->setColumnHidden(c, widths[c] == 0);
}

void SummaryDialog::showRows(ColourListCtrl* list, const std::vector<SummaryRow>& rows) {
    // Clearing the contents first leaves no stale text in cells that a shorter row does not fill.
    list->clearContents();
    list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const SummaryRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.cells.size()); ++c)
            list->setCellText(r, c, row.cells[static_cast<std::size_t>(c)]);
    }
}

// The vector is sorted in place rather than only the display, so table row r and rows[r] stay the
// same entry for the click handlers.
void SummaryDialog::sortBy(ColourListCtrl* list, int column) {
    sort_.Click(column);
    std::vector<SummaryRow>& rows = list == events_ ? eventRows_ : channelRows_;
    SortSummaryRows(rows, sort_.column(), sort_.reverse());
    showRows(list, rows);
}

void SummaryDialog::goTo(Time t) {
    if (frame_ == nullptr) return;
    MoveToTime(document(), t);
}

// Acts only when exactly one row is selected; the bound check keeps a stale selection from
// indexing past eventRows_.
void SummaryDialog::eventClicked() {
    const QList<int> selected = events_->selectedRowNumbers();
    if (selected.size() != 1) return;
    const auto row = static_cast<std::size_t>(selected.front());
    if (row < eventRows_.size()) goTo(*SummaryJumpTime(SummaryList::Events, eventRows_[row], 0));
}

// A cell with no jump time, such as a column without a time, does nothing.
void SummaryDialog::channelClicked(int row, int column) {
    if (row < 0 || static_cast<std::size_t>(row) >= channelRows_.size()) return;
    const std::optional<Time> t =
        SummaryJumpTime(SummaryList::Channels, channelRows_[static_cast<std::size_t>(row)], column);
    if (t) goTo(*t);
}

// Activating the frame's sub-window first makes the main window's document commands act on this
// document rather than another one.
void SummaryDialog::runDocumentCommand(int command) {
    if (frame_ == nullptr) return;
    // The commands work on the active frame: this summary's.
    if (QMdiSubWindow* sub = frame_->subWindow()) main_.mdiArea()->setActiveSubWindow(sub);
    if (DocumentActions* actions = main_.documentActions()) {
        if (QAction* action = actions->action(static_cast<DocumentActions::Command>(command)))
            action->trigger();
    }
    // The command may have changed the channels or the zone; Refresh checks frame_ again in case
    // the frame closed meanwhile.
    Refresh();
}

void SummaryDialog::clearEvents() {
    // Nothing is removed unless the password check passes.
    if (frame_ == nullptr || !main_.app().CheckPassword(false)) return;
    Logdata& doc = document();
    doc.alarms.RemoveAllAlarms();
    // Marks the document changed, because the alarms were removed from the document itself, not
    // only from this view.
    doc.SetModifiedFlag();
    // The event table is emptied directly; the identity and channels are unaffected, so a full
    // Refresh is not needed.
    eventRows_.clear();
    showRows(events_, eventRows_);
}

void SummaryDialog::printSummary() {
    if (frame_ == nullptr) return;
    const DocumentEnvironment env = main_.app().environment();
    // The file system's bytes, so that a folder named outside ASCII is found.
    const std::string path =
        QFile::encodeName(QDir::current().filePath(QString::fromLatin1(kSummaryFileName)))
            .toStdString();
    std::error_code reason;
    // On failure the user sees the path and the system's reason, and no viewer is opened.
    if (!writeSummaryFile(document(), path, env.exportOptions, &reason)) {
        main_.app().user().message(cannotSaveFileMessage(path, reason));
        return;
    }
    // The file is shown only if the environment supplies a viewer.
    if (env.showTextFile) env.showTextFile(path);
}

// After the base class hides the window and records the result, the owner is told, e.g. to clear
// the remembered wish to show the summary.
void SummaryDialog::done(int result) {
    QDialog::done(result);  // hides
    if (dismissed) dismissed();
}

// The close is refused and the window only hidden, so the same dialog and its sort state are
// reused when shown again.
void SummaryDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
    if (dismissed) dismissed();
}

}  // namespace vantor
