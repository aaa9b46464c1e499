/*
 * Builds the setup page's Save, Restore, password and Done buttons and the file actions behind
 * them. SetupFileActions binds saving and restoring a setup file to a unit and its transmitters.
 * The page only picks a path, through a replaceable chooser, and calls those actions. In test mode
 * Restore skips the chooser and loads the unit's test file from the program folder.
 */
#include "setup/SaveRestorePage.h"

#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "base/StringId.h"
#include "model/Logger.h"
#include "model/SetupFile.h"
#include "platform/QtText.h"
#include "sensors/SensorUnit.h"

namespace vantor {

namespace {

// XB recorders from this version on carry PT100 sensors and have test files of their own.
constexpr int kLastVersionWithoutPt100 = 100;

// A tip id of 0 means no tooltip. The buttons are not auto-default, so Enter presses none of them.
QPushButton* addButton(QVBoxLayout* layout, int text, int tip, QWidget* parent) {
    auto* button = new QPushButton(qtString(text), parent);
    button->setAutoDefault(false);
    if (tip != 0) button->setToolTip(qtString(tip));
    layout->addWidget(button);
    return button;
}

}  // namespace

SetupFileChooser defaultSetupFileChooser() {
    return [](QWidget* parent, const QString& filter, bool forSaving) {
        return forSaving ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter)
                         : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
}

// A function-local static, built on first use. Every caller shares this chooser, and assigning
// through the reference replaces it.
SetupFileChooser& setupFileChooser() {
    static SetupFileChooser chooser = defaultSetupFileChooser();
    return chooser;
}

// Example: an XB unit with serialPrefix 101 gets "testPT100." plus the XB extension in `folder`. A
// prefix of 100, or any other unit type, gets "test." plus its extension.
std::string TestSetupFilePath(const std::string& folder, const SensorUnit& unit) {
    const bool pt100 =
        unit.unitType == UnitType::XB && unit.serialPrefix > kLastVersionWithoutPt100;
    const std::string name =
        std::string(pt100 ? "testPT100." : "test.") + SetupFileExtension(unit.unitType);
    return (std::filesystem::path(folder) / name).string();
}

SaveRestoreActions SetupFileActions(Logger& unit, SensorGroup& transmitters, User& user,
                                    std::function<void()> writeBack, std::function<void()> reload) {
    SaveRestoreActions actions;
    // Captures unit, transmitters and user by reference, so they must outlive the actions.
    // writeBack, when given, runs before the file is written.
    actions.save = [&unit, &transmitters, &user, writeBack](const std::string& path) {
        if (writeBack) writeBack();
        return SaveSetupFile(path, unit, transmitters, user);
    };
    actions.restore = [&unit, &transmitters, &user, reload](const std::string& path) {
        // reload runs only after a successful restore; a failed one returns false with nothing
        // reloaded.
        if (!RestoreSetupFile(path, unit, transmitters, user)) return false;
        if (reload) reload();
        return true;
    };
    return actions;
}

SaveRestorePage::SaveRestorePage(const SensorUnit& unit, bool testMode, std::string programFolder,
                                 SaveRestoreActions actions, QWidget* parent)
    : QWidget(parent),
      unit_(unit),
      testMode_(testMode),
      programFolder_(std::move(programFolder)),
      actions_(std::move(actions)) {
    setObjectName("saveRestorePage");
    auto* layout = new QVBoxLayout(this);
    save_ = addButton(layout, str::SaveSetupButton, str::SaveSetupTip, this);
    save_->setObjectName("saveSetupButton");
    restore_ = addButton(layout, str::RestoreSetupButton, str::RestoreSetupTip, this);
    restore_->setObjectName("restoreSetupButton");
    // A gap one text line high separates the file buttons from the other two.
    layout->addSpacing(fontMetrics().height());
    password_ = addButton(layout, str::SetPasswordButton, 0, this);
    password_->setObjectName("setPasswordButton");
    done_ = addButton(layout, str::PageDoneButton, 0, this);
    done_->setObjectName("doneButton");
    layout->addStretch(1);

    connect(save_, &QPushButton::clicked, this, [this] { saveSetup(); });
    connect(restore_, &QPushButton::clicked, this, [this] { restoreSetup(); });
    connect(password_, &QPushButton::clicked, this, [this] {
        if (actions_.setPassword) actions_.setPassword();
    });
    connect(done_, &QPushButton::clicked, this, [this] {
        if (actions_.done) actions_.done();
    });
    // Without a setPassword action the button is disabled; Done has no such check and does nothing
    // when its action is empty.
    password_->setEnabled(static_cast<bool>(actions_.setPassword));
}

QString SaveRestorePage::fileFilter() const {
    return qtFormat(str::SetupFilesFilter, {SetupFileExtension(unit_.unitType)});
}

bool SaveRestorePage::saveSetup() {
    if (!actions_.save) return false;
    // An empty path means the chooser was cancelled, so nothing is saved.
    const QString path = setupFileChooser()(this, fileFilter(), true);
    if (path.isEmpty()) return false;
    return actions_.save(path.toStdString());
}

bool SaveRestorePage::restoreSetup() {
    if (!actions_.restore) return false;
    std::string path;
    // Test mode restores the fixed test file without asking for a path.
    if (testMode_) {
        path = TestSetupFilePath(programFolder_, unit_);
    } else {
        path = setupFileChooser()(this, fileFilter(), false).toStdString();
        if (path.empty()) return false;
    }
    return actions_.restore(path);
}

}  // namespace vantor
