#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/Time.h"

class QPushButton;
class QTreeView;

namespace vantor {

class Alarm;
class AppAlarmList;
class Clock;
class User;

// The columns of the "Alarms" window, in order.
enum class AlarmColumn {
    Type,
    SerialNo,
    File,
    Project,
    Description,
    Value,
    Received,
    Acknowledged
};
inline constexpr int kAlarmColumnCount = 8;

// The row order of the "Alarms" window for a click on `column`: -1, 0 or 1 as `a`
// goes before, with or after `b` in ascending order. Texts compare without regard to
// case; "Acknowledged" compares equal.
int CompareAlarms(const Alarm& a, const Alarm& b, AlarmColumn column);

// The rows of the "Alarms" window: one per record of the station alarm list, in an
// order of their own. Texts are made from the record when asked for.
class AlarmListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    AlarmListModel(AppAlarmList& list, std::string dateTimeFormat, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // One row per record, in list order.
    void Refresh();
    // No rows (the list is left as it is).
    void RemoveRows();
    // Reorders the rows by a column, descending when `reverse`; equal rows keep their
    // order.
    void SortRows(AlarmColumn column, bool reverse);

    Alarm& alarmAt(int row) const;
    std::string text(int row, AlarmColumn column) const;

private:
    AppAlarmList& list_;
    std::string dateTimeFormat_;
    std::vector<std::size_t> rows_;  // indexes into the list
};

// What the "Alarms" window asks of the program. Empty hooks: every check passes, no
// file opens, nothing else happens.
struct AlarmListHooks {
    // The access password check (the program passes CheckPassword).
    std::function<bool(bool alwaysAsk)> checkPassword;
    // Opens an alarm's recording by its file name; true when it opened.
    std::function<bool(const std::string& fileName)> openFile;
    // The recording just opened: maximised, its views showing the whole recording at
    // `raisedTime`, and the summary refreshed.
    std::function<void(Time raisedTime)> showOpenedAt;
    // The window closed (close box or Esc): the program lets go of it.
    std::function<void()> closed;
};

// The modeless "Alarms" window over the station alarm list: the log of every alarm
// and event, sorted by a header click, with "&Clear", "&Load" and "&Save" behind the
// access password. A click on a row opens that alarm's recording and acknowledges the
// alarms of its file. The close box saves the list; Esc closes without saving.
// The window does not delete itself; the program decides what happens on `closed`.
class AlarmListDialog : public QDialog {
    Q_OBJECT

public:
    // `appDirectory` is where "vt.ala" lives. On creation the list is loaded from it
    // (behind the password check) and shown.
    AlarmListDialog(QWidget* parent, AppAlarmList& list, std::string appDirectory,
                    const Clock& clock, User& user, const std::string& shortDateFormat,
                    AlarmListHooks hooks);

    // Rebuilds the rows from the list, in list order.
    void Refresh();
    // Stamps the unacknowledged alarms of `fileName` with the time now, then saves
    // and refreshes.
    void AcknowledgeFile(const std::string& fileName);
    // A header click: sorts by `column`; clicking the last-sorted column again
    // flips the direction, which every column shares.
    void SortBy(AlarmColumn column);

    // The buttons' work, each after the password check; false when refused.
    bool Clear();
    bool Load();
    bool Save();

    // The title while an alarm waits to be sent, and back to "Alarms" after it went.
    void ShowSendCountdown(const std::string& text);
    void setTitle(const std::string& text);
    void RestoreTitle();

    // Esc: closes without saving.
    void reject() override;

    QTreeView* view() const { return view_; }
    AlarmListModel* model() const { return model_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* loadButton() const { return load_; }
    QPushButton* saveButton() const { return save_; }
    bool reversed() const { return reverse_; }

protected:
    // The close box: saves, then closes as Esc does.
    void closeEvent(QCloseEvent* event) override;

private:
    bool passwordAllows() const;
    void rowClicked(const QModelIndex& index);

    AppAlarmList& list_;
    std::string appDirectory_;
    const Clock& clock_;
    User& user_;
    AlarmListHooks hooks_;
    AlarmListModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
    int lastSorted_ = -1;
    bool reverse_ = false;
};

}  // namespace vantor
