#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "presentation/SummaryRows.h"

class QLineEdit;
class QPushButton;

namespace vantor {

class CMainFrame;
class C3WaySplitterFrame;
class ColourListCtrl;
class Logdata;

// The summary of one document's current zone: the unit's identity and period, the
// zone's events and channels. Modeless; a child of the document's frame, so it goes
// when the frame does. OK, Cancel and closing only hide it.
class SummaryDialog : public QDialog {
    Q_OBJECT

public:
    SummaryDialog(CMainFrame& main, C3WaySplitterFrame& frame);

    Logdata& document() const;
    C3WaySplitterFrame* documentFrame() const { return frame_; }

    // Fills everything again from the document.
    void Refresh();

    // Told when the user dismissed the window (OK, Cancel, close).
    std::function<void()> dismissed;

    ColourListCtrl* eventsList() const { return events_; }
    ColourListCtrl* channelsList() const { return channels_; }
    const SummarySort& sort() const { return sort_; }

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* addEdit(const char* name);
    void buildLayout();
    void fillIdentity();
    void showRows(ColourListCtrl* list, const std::vector<SummaryRow>& rows);
    void setColumns(ColourListCtrl* list, const std::vector<SummaryColumn>& columns);
    // The same head again reverses the order; the direction is shared by both lists.
    void sortBy(ColourListCtrl* list, int column);
    void goTo(Time t);
    void eventClicked();
    void channelClicked(int row, int column);
    // The document's own command, run as its frame's.
    void runDocumentCommand(int command);
    void clearEvents();
    void printSummary();

    CMainFrame& main_;
    QPointer<C3WaySplitterFrame> frame_;
    ColourListCtrl* events_ = nullptr;
    ColourListCtrl* channels_ = nullptr;
    std::vector<SummaryRow> eventRows_;
    std::vector<SummaryRow> channelRows_;
    SummarySort sort_;

    QLineEdit* serial1_ = nullptr;
    QLineEdit* serial2_ = nullptr;
    QLineEdit* serial3_ = nullptr;
    QLineEdit* period_ = nullptr;
    QLineEdit* records_ = nullptr;
    QLineEdit* project_ = nullptr;
    QLineEdit* operator_ = nullptr;
    QLineEdit* startDate_ = nullptr;
    QLineEdit* startTime_ = nullptr;
    QLineEdit* endDate_ = nullptr;
    QLineEdit* endTime_ = nullptr;
    QLineEdit* dialOut_ = nullptr;
    QLineEdit* dialIn_ = nullptr;
    QWidget* projectLabel_ = nullptr;
};

}  // namespace vantor
