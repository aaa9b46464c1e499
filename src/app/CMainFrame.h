#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/FrameLayout.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace vantor {

class Alarm;
class AlarmListDialog;
class CMonitorApp;
class C3WaySplitterFrame;
class CommProgressDialog;
class DesktopNotifier;
class DocumentActions;
class HeartbeatTimer;
class LiveCollectionWindow;
class Logdata;

// The recent-file list: four paths, the latest first, kept in the settings store.
inline constexpr int kRecentFiles = 4;
inline constexpr const char* kRecentFileSection = "Recent File List";

// The main window: the documents' frames in a multi-document area, the menus, the tool
// bar and the status bar of three panes (0 messages, 1 the views' read-out, 2 the time
// or the next automatic reading).
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CMonitorApp& app);
    ~CMainFrame() override;

    // Shows a document in a new frame, arranged as a new frame; the document joins the
    // open documents (at the front) until its frame closes.
    C3WaySplitterFrame* ShowDocument(std::unique_ptr<Logdata> doc);
    // Loads a recording and shows it; false (after telling the user why) when it cannot
    // be read.
    bool OpenDocument(const std::string& path);

    C3WaySplitterFrame* activeFrame() const;
    std::vector<C3WaySplitterFrame*> frames() const;
    QMdiArea* mdiArea() const { return mdi_; }
    CMonitorApp& app() { return app_; }
    const CMonitorApp& app() const { return app_; }
    DocumentActions* documentActions() const { return documentActions_; }

    // Live recordings are collected by the live collection window, opened for the
    // first one and closed when the last one stops. False when it cannot take it.
    bool OpenLiveWindow(Logdata& doc);
    LiveCollectionWindow* liveWindow() const { return liveWindow_; }

    // The recent-file list: the file's absolute path goes to the front (once), the
    // oldest falls off.
    void AddRecentFile(const std::string& name);
    void RemoveRecentFile(const std::string& path);
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }

    void setStatusText(int pane, const QString& text);
    QString statusText(int pane) const;

    // Shows the window as "Window Show" and the stored rectangle say, the rectangle
    // brought onto the screen's free area; on a first start two thirds of that area.
    void showByStoredState();
    // The document frames one above the other, each the full width ("&Tile").
    void tileHorizontally();
    // Enabling and check marks of the program's commands, as now.
    void refreshCommands();
    CommandState commandState(AppCommand command, int nameOption = 0) const;

    // The actions of the menus and the tool bar, by their menu text without "&" and
    // "..." (for instance "Open", "Read Collection Unit", "Based on Date"); null when
    // there is none.
    QAction* action(const QString& text) const;

    // The "Alarms" window over the station alarm list: opened (loading "vt.ala") unless
    // it is open already, and brought to the front.
    void OpenAlarmsWindow();
    AlarmListDialog* alarmsWindow() const { return alarmsWindow_; }
    // Tells the desktop of an alarm that reached the station list; tests replace it.
    std::function<void(const Alarm&)> notifyAlarm;
    HeartbeatTimer* heartbeat() const { return heartbeat_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillHooks();
    void fillStationHooks();
    // Whether closing may go ahead as far as automatic reading, live recordings and
    // the watchdog go; the watchdog is told to stop when it may.
    bool mayCloseMonitoring();
    void buildMenus();
    void buildFileMenu();
    void buildReadMenu();
    void buildSetupMenu();
    void buildWindowMenu();
    void buildHelpMenu();
    void buildToolBar();
    void buildStatusBar();
    // An action of a menu with the text of a string-table number.
    QAction* addCommand(QMenu* menu, int textId, std::function<void()> run, AppCommand command);
    QAction* addMenuAction(QMenu* menu, int textId, std::function<void()> run);
    void refreshRecentFiles();
    void refreshWindowList();
    void saveRecentFiles();
    void loadRecentFiles();
    bool closeAllFrames();
    void storeWindowRectangle();
    void placeNewFrame(QMdiSubWindow* sub);
    // A live recording stopped or its frame went: it leaves the live collection, and
    // the window goes with the last one.
    void liveDocumentGone(const Logdata* doc);

    CMonitorApp& app_;
    QMdiArea* mdi_;
    QWidget* mdiViewport_ = nullptr;  // the area's viewport, whose mouse moves are watched
    QMenu* windowMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::array<QLabel*, 3> panes_{};
    const Logdata* readOutDocument_ = nullptr;  // whose read-out pane 1 shows
    std::array<QAction*, kRecentFiles> recentActions_{};
    QAction* recentSeparator_ = nullptr;
    std::vector<std::pair<QAction*, AppCommand>> commands_;
    std::vector<std::pair<QAction*, int>> nameOptions_;
    QAction* saveAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* averageAction_ = nullptr;
    std::vector<QAction*> printActions_;
    std::vector<std::string> recentFiles_;
    DocumentActions* documentActions_ = nullptr;
    HeartbeatTimer* heartbeat_ = nullptr;
    LiveCollectionWindow* liveWindow_ = nullptr;  // while a live recording is open
    AlarmListDialog* alarmsWindow_ = nullptr;     // while the "Alarms" window is open
    CommProgressDialog* pageWindow_ = nullptr;    // "Sending alarm"
    std::unique_ptr<DesktopNotifier> notifier_;
    bool closing_ = false;
};

}  // namespace vantor
