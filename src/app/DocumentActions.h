#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;

namespace vantor {

class CMainFrame;
class C3WaySplitterFrame;
class DocumentSignals;
class Logdata;

// The commands of the active document's view: zooming, moving, zones, channel
// selection, records per line, line width, grid, scaling, record numbers, simulated
// readings, annotations and the pane layout, with their keys, enabling and check marks.
// Every action works on the main window's active frame; with no document open all are
// disabled. The state is computed again when the menu is about to show, when another
// frame becomes active, when the active document signals a change (a hint to its views,
// or a view that moved the shown records by itself) and when the settings change.
class DocumentActions : public QObject {
    Q_OBJECT

public:
    enum class Command {
        ZoomIn,
        ZoomOut,
        AllData,
        DefinedZoom,
        Beginning,
        End,
        ChangeZone,
        NewZone,  // the tool bar's "New Zone": Change Zone
        SelectChannels,
        Grid,
        Scaling,
        RecordNumbers,
        ShowOriginal,
        ShowSimulation,
        ShowBoth,
        SimulationStep,  // the tool bar's "Simulation"
        Annotate,
        Views,
    };

    explicit DocumentActions(CMainFrame& frame);
    ~DocumentActions() override;

    QMenu* viewMenu() const { return menu_; }
    QList<QAction*> toolBarActions() const;
    // Enabling and check marks from the active frame's document.
    void refresh();

    QAction* action(Command command) const;
    QAction* recordsPerLineAction(int n) const;
    QAction* lineWidthAction(int width) const;

protected:
    // The keypad's keys on their way to the main window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QAction* action;
        std::function<bool(Logdata&)> enabled;  // null: always, with a document
        std::function<bool(Logdata&)> checked;  // null: no check mark
    };

    QAction* add(Command command, const QString& text, const QString& tip,
                 std::function<void(C3WaySplitterFrame&)> run,
                 std::function<bool(Logdata&)> enabled = {},
                 std::function<bool(Logdata&)> checked = {});
    QAction* makeAction(const QString& text, const QString& tip,
                        std::function<void(C3WaySplitterFrame&)> run,
                        std::function<bool(Logdata&)> enabled,
                        std::function<bool(Logdata&)> checked);
    void buildMenu();
    void watch(C3WaySplitterFrame* frame);
    void showStatus(const QString& text);
    QAction* keypadAction(const QKeyEvent& key) const;

    CMainFrame& frame_;
    QMenu* menu_ = nullptr;
    std::vector<Entry> entries_;
    std::map<Command, QAction*> commands_;
    std::map<int, QAction*> perLine_;
    std::map<int, QAction*> lineWidth_;
    QPointer<DocumentSignals> watched_;  // the active document's signals
    bool refreshing_ = false;
};

}  // namespace vantor
