// Setting units up from the window, end to end: the emulated collection unit and the
// emulated XC recorder behind real pseudo-terminals, set up through their sheets as a
// user does (the PC clock confirmed, a field typed, "Start Recording Data", the set-up
// kept in a file). The next set-up reads the unit's settings again before it shows the
// sheet: the sheet must show what was sent.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/CommProgressDialog.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/GuiFixture.h"
#include "model/Logdata.h"
#include "model/SetupFile.h"
#include "sensors/SensorUnit.h"
#include "setup/CollectionUnitsDialog.h"
#include "setup/SaveRestorePage.h"
#include "setup/TimeDialog.h"
#include "setup/cu/CuSetupSheetDialog.h"
#include "setup/recorder/RecorderSetupSheetDialog.h"
#include "sheets/CuSheet.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

constexpr int kCuPort = 2;
constexpr int kXcPort = 3;
constexpr int kEmulatedUnitCode = 1234;

// Answers the dialogs of a set-up or a read as they come up, the sheet by `editSheet`:
// the PC clock and the connection are confirmed, the communications window is left
// to its conversation, and anything else (the save dialog after a read) is cancelled.
class SetUpDriver {
public:
    explicit SetUpDriver(std::function<void(QDialog&)> editSheet)
        : editSheet_(std::move(editSheet)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }

    int sheetsShown = 0;
    int clockConfirmations = 0;

    // The conversation is over: the next one has a driver of its own.
    void stop() { timer_.stop(); }

private:
    static constexpr int kMostSheets = 3;

    void look() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || qobject_cast<CommProgressDialog*>(dialog) != nullptr) return;
        if (qobject_cast<CuSetupSheetDialog*>(dialog) != nullptr ||
            qobject_cast<RecorderSetupSheetDialog*>(dialog) != nullptr) {
            // A sheet shown again and again was refused each time: give up.
            if (++sheetsShown > kMostSheets) {
                dialog->reject();
                return;
            }
            editSheet_(*dialog);
        } else if (qobject_cast<TimeDialog*>(dialog) != nullptr) {
            ++clockConfirmations;
            dialog->accept();
        } else if (qobject_cast<CollectionUnitsDialog*>(dialog) != nullptr) {
            // Units numbered below 1000 are refused: the emulated unit's number is given.
            auto* serial = dialog->findChild<QSpinBox*>(QStringLiteral("serialNumber"));
            if (serial != nullptr && serial->value() < 1000) serial->setValue(kEmulatedUnitCode);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    std::function<void(QDialog&)> editSheet_;
    QTimer timer_;
};

template <typename T>
T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class UnitSetUpTest : public GuiFixture {
protected:
    UnitSetUpTest() : GuiFixture(true) {
        app.settings.cuPort = kCuPort;
        app.settings.comDevices[kCuPort - 1] = kEmulatedCuDevice;
        app.settings.xcPort = kXcPort;
        app.settings.comDevices[kXcPort - 1] = kEmulatedXcDevice;
        app.settings.dataDirectory = dir.path().toStdString();
        app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit, UnitType::XC});
        app.setPcClock = [this](Time time) {
            clockSetTo.push_back(time);
            return true;
        };
        // "Save setup details to use again later?" is answered Yes: the file goes here.
        savedChooser_ = setupFileChooser();
        setupFileChooser() = [this](QWidget*, const QString& filter, bool forSaving) {
            filters.push_back(filter);
            return forSaving ? QString::fromStdString(setupFile()) : QString();
        };
    }
    ~UnitSetUpTest() override { setupFileChooser() = savedChooser_; }

    std::string setupFile() const {
        return dir.filePath(QStringLiteral("kept-setup")).toStdString();
    }

    bool asked(int stringId) const {
        const std::string text = loadString(stringId);
        return std::find(user.questions.begin(), user.questions.end(), text) !=
               user.questions.end();
    }

    // What the sheet of the next set-up shows, read by `look` before it is cancelled.
    void setUpAgain(const std::function<void(CMainFrame&)>& command,
                    const std::function<void(QDialog&)>& look) {
        SetUpDriver driver([&](QDialog& dialog) {
            look(dialog);
            dialog.reject();
        });
        command(*frame);
        EXPECT_EQ(driver.sheetsShown, 1);
    }

    std::vector<Time> clockSetTo;
    std::vector<QString> filters;

private:
    SetupFileChooser savedChooser_;
};

TEST_F(UnitSetUpTest, TheCollectionUnitTakesWhatItsSheetSentAndKeepsItForLater) {
    int intervalSent = 0;
    SetUpDriver driver([&](QDialog& dialog) {
        auto& sheet = static_cast<CuSetupSheetDialog&>(dialog);
        QLineEdit* project = child<QLineEdit>(sheet, "projectEdit");
        QScrollBar* interval = child<QScrollBar>(sheet, "intervalBar");
        QPushButton* start = child<QPushButton>(sheet, "startButton");
        if (project == nullptr || interval == nullptr || start == nullptr) {
            dialog.reject();
            return;
        }
        project->setFocus();
        project->selectAll();
        QTest::keyClicks(project, QStringLiteral("Cold store 7"));
        // The emulated unit records every minute: one step up makes it two.
        interval->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        sheet.sheet()->WriteBack();
        intervalSent = sheet.unit().interval;
        start->click();
    });
    RunSetUpCollectionUnitCommand(*frame);
    driver.stop();

    ASSERT_EQ(driver.sheetsShown, 1);
    EXPECT_EQ(driver.clockConfirmations, 1);
    EXPECT_EQ(clockSetTo, std::vector<Time>{clock.now()});
    EXPECT_TRUE(asked(str::ConfirmSendSettings));
    EXPECT_FALSE(app.readingInProgress);
    ASSERT_GT(intervalSent, 0);
    EXPECT_EQ(intervalSent, 120);
    EXPECT_EQ(filters, std::vector<QString>{QStringLiteral("SetUp Files (*.scu)")});

    // The settings kept for later are the ones sent.
    Logger kept;
    kept.unitType = UnitType::CollectionUnit;
    SensorGroup keptList;
    ASSERT_TRUE(RestoreSetupFile(setupFile(), kept, keptList, user));
    EXPECT_EQ(kept.projectName, "Cold store 7");
    EXPECT_EQ(kept.interval, intervalSent);

    // The unit holds them; the clock is not asked again in this run.
    QString projectShown;
    QString intervalShown;
    setUpAgain(RunSetUpCollectionUnitCommand, [&](QDialog& dialog) {
        if (QLineEdit* project = child<QLineEdit>(dialog, "projectEdit"))
            projectShown = project->text();
        if (QLabel* interval = child<QLabel>(dialog, "intervalLabel"))
            intervalShown = interval->text();
    });
    EXPECT_EQ(projectShown, QStringLiteral("Cold store 7"));
    EXPECT_EQ(intervalShown, QStringLiteral("2:00"));
    EXPECT_EQ(clockSetTo.size(), 1u);
}

TEST_F(UnitSetUpTest, TheXcRecorderTakesWhatItsSheetSentAndKeepsItForLater) {
    SetUpDriver driver([&](QDialog& dialog) {
        QLineEdit* description = child<QLineEdit>(dialog, "descriptionEdit");
        QPushButton* start = child<QPushButton>(dialog, "startButton");
        if (description == nullptr || start == nullptr) {
            dialog.reject();
            return;
        }
        description->setFocus();
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Dairy room"));
        start->click();
    });
    RunSetUpXcCommand(*frame);
    driver.stop();

    ASSERT_EQ(driver.sheetsShown, 1);
    EXPECT_EQ(clockSetTo.size(), 1u);
    EXPECT_TRUE(asked(str::ConfirmSendSettings));
    EXPECT_TRUE(asked(str::SaveSetupForLater));
    EXPECT_EQ(filters, std::vector<QString>{QStringLiteral("SetUp Files (*.sxc)")});

    Logger kept;
    kept.unitType = UnitType::XC;
    SensorGroup keptList;
    ASSERT_TRUE(RestoreSetupFile(setupFile(), kept, keptList, user));
    EXPECT_EQ(kept.projectName, "Dairy room");

    QString descriptionShown;
    setUpAgain(RunSetUpXcCommand, [&](QDialog& dialog) {
        if (QLineEdit* description = child<QLineEdit>(dialog, "descriptionEdit"))
            descriptionShown = description->text();
    });
    EXPECT_EQ(descriptionShown, QStringLiteral("Dairy room"));
}

TEST_F(UnitSetUpTest, CancellingTheClockAbandonsTheSetUpAndAsksAgainNextTime) {
    int sheets = 0;
    {
        ModalAnswerer cancel([&](QWidget* modal) {
            if (qobject_cast<CuSetupSheetDialog*>(modal) != nullptr) ++sheets;
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        });
        RunSetUpCollectionUnitCommand(*frame);
    }
    EXPECT_EQ(sheets, 0);
    EXPECT_TRUE(clockSetTo.empty());
    EXPECT_FALSE(app.pcClockConfirmed);
    EXPECT_FALSE(app.readingInProgress);
}

// "Start Live PC": the collection-unit sheet without its Advanced page chooses the
// start, the live window collects from the emulated unit, and the recording is open.
TEST_F(UnitSetUpTest, StartLivePcRecordsFromTheUnitAfterItsSheet) {
    // A read of the unit gives the station its transmitters and channels.
    {
        SetUpDriver reading([](QDialog& dialog) { dialog.reject(); });
        RunReadCollectionUnitCommand(*frame);
    }
    ASSERT_EQ(app.documents().size(), 1u);
    app.documents().front()->unit.UpdateTransmitterList(app.transmitters);
    ASSERT_GT(app.transmitters.ChannelCount(), 0);

    bool advancedPageShown = true;
    SetUpDriver driver([&](QDialog& dialog) {
        auto& sheet = static_cast<CuSetupSheetDialog&>(dialog);
        advancedPageShown = sheet.advancedPage() != nullptr;
        if (QPushButton* start = child<QPushButton>(sheet, "startButton"))
            start->click();
        else
            dialog.reject();
    });
    RunStartLivePcCommand(*frame);
    driver.stop();

    EXPECT_EQ(driver.sheetsShown, 1);
    EXPECT_FALSE(advancedPageShown);
    ASSERT_EQ(app.documents().size(), 2u);
    EXPECT_TRUE(app.anyDocumentLive());
    EXPECT_EQ(app.documents().front()->unit.unitType, UnitType::LivePC);
}

// The demonstration set-up (Ctrl+Alt+S) runs the set-up of the unit type asked for
// last with demonstration mode on, and leaves the mode off.
TEST_F(UnitSetUpTest, TheDemonstrationSetUpKeyRunsTheLastTypesSetUpInDemonstrationMode) {
    app.requestedUnitType = UnitType::CollectionUnit;
    bool demonstrationDuringSheet = false;
    SetUpDriver driver([&](QDialog& dialog) {
        demonstrationDuringSheet = app.demonstrationMode();
        dialog.reject();
    });
    QAction* key = frame->findChild<QAction*>(QStringLiteral("demonstrationSetUp"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    key->trigger();
    driver.stop();

    EXPECT_EQ(driver.sheetsShown, 1);
    EXPECT_TRUE(demonstrationDuringSheet);
    EXPECT_FALSE(app.demonstrationMode());
}

}  // namespace
}  // namespace vantor::test
