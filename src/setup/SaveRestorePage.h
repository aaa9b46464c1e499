#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "setup/cu/CuSheetHost.h"

class QPushButton;

namespace vantor {

class Logger;
class SensorGroup;
struct SensorUnit;
class User;

// What the buttons of "Save and Restore Setups" do; the page only chooses the file.
struct SaveRestoreActions {
    // Writes the sheet's settings to the file; false when it could not (the user was told).
    std::function<bool(const std::string& path)> save;
    // Reads the settings of the file into the sheet; false when it could not.
    std::function<bool(const std::string& path)> restore;
    std::function<void()> setPassword;  // "Set &Password"
    std::function<void()> done;         // "&Done": leave the page
};

// How the page asks for a file: the title, the filter ("SetUp Files (*.scu)") and
// whether the file is to be written. An empty path when the user cancelled. Tests
// replace it; the default shows the desktop's file dialogs.
using SetupFileChooser =
    std::function<QString(QWidget* parent, const QString& filter, bool forSaving)>;
SetupFileChooser& setupFileChooser();
SetupFileChooser defaultSetupFileChooser();

// The file the test mode restores without asking: "test." + the unit's set-up file
// kind, or "testPT100." + it for an XB recorder of version above 100, in `folder`.
std::string TestSetupFilePath(const std::string& folder, const SensorUnit& unit);

// The save and restore actions of a set-up sheet on the set-up files: `writeBack` puts
// the sheet's values into the unit before saving, `reload` shows the unit again after a
// restore. The unit keeps its own identity and connection on a restore.
SaveRestoreActions SetupFileActions(Logger& unit, SensorGroup& transmitters, User& user,
                                    std::function<void()> writeBack, std::function<void()> reload);

// "Save and Restore Setups": saving the settings of the sheet to a set-up file,
// restoring them from one, setting the access password. Used by the collection-unit
// sheet and the recorder sheet alike.
class SaveRestorePage : public QWidget, public CuSheetPage {
    Q_OBJECT

public:
    // `unit` names the kind of file and, in test mode, the file restored without a
    // dialog from `programFolder`.
    SaveRestorePage(const SensorUnit& unit, bool testMode, std::string programFolder,
                    SaveRestoreActions actions, QWidget* parent);

    // The filter of the file dialogs, e.g. "SetUp Files (*.scu)".
    QString fileFilter() const;

    // The buttons' work, also reachable without a click. False when nothing was
    // saved or restored (cancelled or failed).
    bool saveSetup();
    bool restoreSetup();

    QPushButton* saveButton() const { return save_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* passwordButton() const { return password_; }
    QPushButton* doneButton() const { return done_; }

private:
    const SensorUnit& unit_;
    bool testMode_;
    std::string programFolder_;
    SaveRestoreActions actions_;
    QPushButton* save_;
    QPushButton* restore_;
    QPushButton* password_;
    QPushButton* done_;
};

}  // namespace vantor
