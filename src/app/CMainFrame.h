#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <string>

namespace vantor {

class CMonitorApp;
class C3WaySplitterFrame;

// The main window: the documents' frames in a multi-document area, the menus, the tool
// bar and the status bar.
class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(CMonitorApp& app);

    // Opens a recording in a new frame; false (after telling the user why) when it
    // cannot be read.
    bool OpenDocument(const std::string& path);

    C3WaySplitterFrame* activeFrame() const;
    QMdiArea* mdiArea() const { return mdi_; }
    CMonitorApp& app() { return app_; }

private:
    void buildMenus();
    void openCommand();

    CMonitorApp& app_;
    QMdiArea* mdi_;
};

}  // namespace vantor
