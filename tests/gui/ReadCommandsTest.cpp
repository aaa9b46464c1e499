// Reading a unit from the window: the emulated collection unit behind a real
// pseudo-terminal, read through the communications window as the menu command does;
// the refusal of a second read, Cancel, and demonstration mode.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CommProgressDialog.h"
#include "app/DocumentActions.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/GuiFixture.h"
#include "model/DocumentFile.h"
#include "model/DocumentLifecycle.h"
#include "model/Logdata.h"
#include "platform/AppPaths.h"
#include "sensors/Sensor.h"
#include "sensors/SensorUnit.h"
#include "setup/CollectionUnitsDialog.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

constexpr int kCuPort = 2;

// Watches the modal windows while a command runs: the communications window is
// handed to `onCommWindow` once, when it first shows; any other modal dialog (the
// save dialog that follows a read) is dismissed.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(CommProgressDialog&)> onCommWindow = {})
        : onCommWindow_(std::move(onCommWindow)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(20);
    }

    // Answers a modal dialog other than the communications window; false leaves it
    // to be cancelled.
    std::function<bool(QDialog&)> answerOther;
    bool commWindowSeen = false;
    int commWindowsAtOnce = 0;  // the most communications windows shown together
    QString title;
    QString packets;

private:
    void look() {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<CommProgressDialog*>(w); d != nullptr && d->isVisible()) {
                ++shown;
                title = d->windowTitle();
                packets = d->itemText(kItemPackets);
            }
        }
        commWindowsAtOnce = std::max(commWindowsAtOnce, shown);
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* comm = qobject_cast<CommProgressDialog*>(modal)) {
            if (!commWindowSeen && onCommWindow_) {
                // From a timer of its own, so that this one keeps watching while
                // the handler runs (a timer does not fire inside its own slot).
                QPointer<CommProgressDialog> window(comm);
                QTimer::singleShot(0, [this, window] {
                    if (window) onCommWindow_(*window);
                });
            }
            commWindowSeen = true;
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (!answerOther || !answerOther(*dialog)) dialog->reject();
        }
    }

    std::function<void(CommProgressDialog&)> onCommWindow_;
    QTimer timer_;
};

class ReadCommandsTest : public GuiFixture {
protected:
    ReadCommandsTest() {
        app.settings.cuPort = kCuPort;
        app.settings.comDevices[kCuPort - 1] = kEmulatedCuDevice;
        app.settings.dataDirectory = dir.path().toStdString();
        app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit});
    }

    int frames() const { return static_cast<int>(frame->mdiArea()->subWindowList().size()); }

    bool told(int stringId) const {
        const std::string text = loadString(stringId);
        return std::find(user.messages.begin(), user.messages.end(), text) != user.messages.end();
    }

    // A small recording of a unit type, saved as its demonstration document.
    void writeDemonstration(UnitType unitType, const char* channelName, int records) {
        Logdata doc(clock, user);
        doc.ResetData();
        doc.unit.unitType = unitType;
        doc.unit.interval = 600;
        doc.unit
            .AddChannel(std::make_unique<Sensor>(&doc.unit, 0, Sensor::PackSerial(0, 0, 0, 1),
                                                 SensorType::InternalMinus40, 50, 0, 10))
            ->SetName(channelName);
        for (int r = 0; r < records; ++r) doc.AppendCode(static_cast<ReadingCode>(1020 + r));
        doc.AppendCode(kEndOfData);
        doc.RebuildTimeBase(clock.now() - 600 * (records - 1), 600, 0);
        const std::string path =
            (std::filesystem::path(dir.path().toStdString()) / DemonstrationFileName(unitType))
                .string();
        ASSERT_TRUE(saveDocumentFile(doc, path));
    }
};

TEST_F(ReadCommandsTest, ReadsTheEmulatedUnitIntoANewFrame) {
    const int before = frames();
    ModalWatcher watcher;
    RunReadCollectionUnitCommand(*frame);

    EXPECT_TRUE(watcher.commWindowSeen);
    EXPECT_TRUE(watcher.title.startsWith(
        QString::fromLatin1(loadString(str::ReadCollectionUnitTitle).c_str())))
        << watcher.title.toStdString();
    EXPECT_TRUE(watcher.packets.contains(QStringLiteral("300"))) << watcher.packets.toStdString();
    EXPECT_FALSE(app.readingInProgress);
    ASSERT_EQ(frames(), before + 1);
    ASSERT_EQ(app.documents().size(), 1u);

    Logdata& doc = *app.documents().front();
    EXPECT_EQ(doc.unit.unitType, UnitType::CollectionUnit);
    EXPECT_EQ(doc.channelCount(), 8);
    EXPECT_EQ(doc.recordCount, 300);
    EXPECT_EQ(doc.unit.at(0).name, "Freezer 1");
    EXPECT_EQ(doc.unit.interval, 60);
    // The stand-in unit keeps the program's clock: its last record is taken as it is read.
    EXPECT_EQ(doc.endTime, clock.now());

    EXPECT_EQ(app.settings.serialNumber, 1234);
    EXPECT_EQ(store.readInt(kOptionsSection, "Serial Number"), 1234);
    EXPECT_NE(app.units.Find(1234), nullptr);
    EXPECT_FALSE(told(str::InvalidRecorderReading));

    // The save dialog that followed was cancelled: the reading is in no file. The
    // title says so, Save stays offered, and closing asks (the watcher's Cancel keeps
    // the recording open).
    EXPECT_TRUE(doc.HasUnsavedData());
    C3WaySplitterFrame* docFrame = frame->activeFrame();
    ASSERT_NE(docFrame, nullptr);
    EXPECT_TRUE(docFrame->isWindowModified());
    frame->refreshCommands();
    EXPECT_TRUE(frame->action(QStringLiteral("Save"))->isEnabled());
    EXPECT_FALSE(docFrame->subWindow()->close());
    EXPECT_EQ(app.documents().size(), 1u);
}

TEST_F(ReadCommandsTest, SecondReadIsRefusedAndCancelEndsTheReadWithoutADocument) {
    const int before = frames();
    bool flagDuringRead = false;
    bool nestedReturned = false;
    bool stillReadingAfterNested = false;
    ModalWatcher watcher([&](CommProgressDialog& comm) {
        flagDuringRead = app.readingInProgress;
        // Refused: each returns without a conversation of its own (a second one would
        // open a second communications window, or end the first read's flag).
        RunReadCollectionUnitCommand(*frame);
        RunReadToolbarCommand(*frame);
        nestedReturned = true;
        stillReadingAfterNested = app.readingInProgress && comm.isVisible();
        comm.cancelButton()->click();
    });
    RunReadCollectionUnitCommand(*frame);

    ASSERT_TRUE(watcher.commWindowSeen);
    EXPECT_TRUE(flagDuringRead);
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(stillReadingAfterNested);
    EXPECT_EQ(watcher.commWindowsAtOnce, 1);

    EXPECT_EQ(frames(), before);
    EXPECT_TRUE(app.documents().empty());
    EXPECT_FALSE(app.readingInProgress);
    EXPECT_TRUE(told(str::ConnectionAbandoned));
    // A cancelled read is not called an invalid one.
    EXPECT_FALSE(told(str::InvalidRecorderReading));
}

// A unit of the list that is not on the cable: a manual read asks for the connection
// first (the "Collection Units" dialog over the communications window), and a
// cancelled dialog ends the read as a cancelled one.
TEST_F(ReadCommandsTest, AManualReadAsksForTheConnectionOfAUnitNotOnTheCable) {
    app.units.Update(1234, "Emulated", "", "", ConnectionKind::Radio, false);
    app.settings.serialNumber = 1234;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        user.messages.clear();
        int asked = 0;
        bool overTheCommWindow = false;
        ModalWatcher watcher;
        watcher.answerOther = [&](QDialog& dialog) {
            auto* units = qobject_cast<CollectionUnitsDialog*>(&dialog);
            if (units == nullptr) return false;
            ++asked;
            overTheCommWindow = qobject_cast<CommProgressDialog*>(units->parentWidget()) != nullptr;
            // Left as it is: the radio unit is tried on the cable, where it is found.
            EXPECT_EQ(units->fields().serialNumber, 1234);
            EXPECT_EQ(units->fields().connection, ConnectionKind::Cable);
            if (ok)
                units->accept();
            else
                units->reject();
            return true;
        };
        RunReadCollectionUnitCommand(*frame);

        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(overTheCommWindow);
        EXPECT_FALSE(app.readingInProgress);
        EXPECT_FALSE(told(str::InvalidRecorderReading));
        if (ok) {
            ASSERT_EQ(app.documents().size(), 1u);
            EXPECT_EQ(app.documents().front()->recordCount, 300);
            EXPECT_EQ(app.documents().front()->unit.serialNumber, 1234);
        } else {
            EXPECT_TRUE(app.documents().empty());
        }
    }
}

// During a conversation keys do nothing; a click on Cancel is reported once.
TEST(CommProgressDialogTest, OnlyAClickOnCancelCancels) {
    CommProgressDialog dialog;
    dialog.show();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(&dialog, key);
        QTest::keyClick(
            QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &dialog, key);
        EXPECT_FALSE(dialog.pollCancel()) << key;
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.pollCancel());
    EXPECT_FALSE(dialog.pollCancel());  // reported once
    EXPECT_TRUE(dialog.cancelClicked());
}

struct DemonstrationCase {
    int installedTypes;
    UnitType unitType;  // the type read
    bool toolbar;       // through the tool bar's "Read", else "&Read Collection Unit"
    const char* channel;
};

TEST_F(ReadCommandsTest, DemonstrationModeLoadsTheDemonstrationDocumentOfTheType) {
    writeDemonstration(UnitType::CollectionUnit, "Demo CU channel", 12);
    writeDemonstration(UnitType::XB, "Demo XB channel", 20);
    RunDemonstrationModeCommand(*frame);
    ASSERT_TRUE(app.demonstrationMode());
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("Demonstration")));

    const DemonstrationCase cases[] = {
        {unitTypeSet({UnitType::CollectionUnit}), UnitType::CollectionUnit, false,
         "Demo CU channel"},
        {unitTypeSet({UnitType::XB}), UnitType::XB, true, "Demo XB channel"},
    };
    for (const DemonstrationCase& c : cases) {
        SCOPED_TRACE(c.channel);
        app.settings.recorderTypes = c.installedTypes;
        const int before = frames();
        ModalWatcher watcher;
        if (c.toolbar)
            RunReadToolbarCommand(*frame);
        else
            RunReadCollectionUnitCommand(*frame);

        EXPECT_FALSE(watcher.commWindowSeen);  // no unit is talked to
        EXPECT_FALSE(app.readingInProgress);
        ASSERT_EQ(frames(), before + 1);
        Logdata& doc = *app.documents().front();
        EXPECT_EQ(doc.title, DemonstrationFileName(c.unitType));
        ASSERT_EQ(doc.channelCount(), 1);
        EXPECT_EQ(doc.unit.at(0).name, c.channel);
    }

    // The XC document is missing: told with its path, and no document.
    if (AppPaths(dir.path().toStdString())
            .findShippedFile(DemonstrationFileName(UnitType::XC))
            .empty()) {
        app.settings.recorderTypes = unitTypeSet({UnitType::XC});
        const int before = frames();
        RunReadToolbarCommand(*frame);
        EXPECT_EQ(frames(), before);
        EXPECT_FALSE(app.readingInProgress);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_NE(user.messages.back().find(DemonstrationFileName(UnitType::XC)),
                  std::string::npos);
    }

    RunDemonstrationModeCommand(*frame);
    EXPECT_FALSE(app.demonstrationMode());
    EXPECT_FALSE(frame->windowTitle().contains(QStringLiteral("Demonstration")));
}

// The window's commands follow as a read ends, before any event is handled: the
// demonstration mode's check mark as it is turned on, and the commands of a document
// with the new recording's frame.
TEST_F(ReadCommandsTest, TheCommandsFollowADemonstrationReadAtOnce) {
    writeDemonstration(UnitType::CollectionUnit, "Demo CU channel", 12);
    QAction* demonstration = frame->action(QStringLiteral("Demonstration mode"));
    QAction* close = frame->action(QStringLiteral("Close"));
    QAction* font = frame->action(QStringLiteral("Change Font"));
    QAction* grid = frame->documentActions()->action(DocumentActions::Command::Grid);
    ASSERT_TRUE(demonstration && close && font && grid);
    ASSERT_FALSE(demonstration->isChecked());
    ASSERT_FALSE(close->isEnabled());
    ASSERT_FALSE(font->isEnabled());
    ASSERT_FALSE(grid->isEnabled());

    RunDemonstrationModeCommand(*frame);
    EXPECT_TRUE(demonstration->isChecked());
    RunReadCollectionUnitCommand(*frame);
    ASSERT_EQ(frames(), 1);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(font->isEnabled());
    EXPECT_TRUE(grid->isEnabled());
}

struct RecorderReadCase {
    UnitType unitType;
    const char* device;
    void (*command)(CMainFrame&);
    int channels;
    int records;
    std::vector<std::string> names;
};

// "&Read XB" and "Rea&d XC" read the emulated recorders behind real pseudo-terminals,
// through the communications window, into new frames.
TEST_F(ReadCommandsTest, ReadsTheEmulatedRecordersIntoNewFrames) {
    app.settings.xbPort = 3;
    app.settings.comDevices[2] = kEmulatedXbDevice;
    app.settings.xcPort = 4;
    app.settings.comDevices[3] = kEmulatedXcDevice;
    const RecorderReadCase cases[] = {
        {UnitType::XB, kEmulatedXbDevice, RunReadXbCommand, 2, 288, {"Ambient", "Chiller probe"}},
        {UnitType::XC, kEmulatedXcDevice, RunReadXcCommand, 1, 672, {"Cold room 2"}},
    };
    for (const RecorderReadCase& c : cases) {
        SCOPED_TRACE(c.device);
        const int before = frames();
        ModalWatcher watcher;
        c.command(*frame);
        EXPECT_TRUE(watcher.commWindowSeen);
        EXPECT_FALSE(app.readingInProgress);
        ASSERT_EQ(frames(), before + 1);
        const Logdata& doc = frame->activeFrame()->document();
        EXPECT_EQ(doc.unit.unitType, c.unitType);
        EXPECT_EQ(doc.channelCount(), c.channels);
        EXPECT_EQ(doc.recordCount, c.records);
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(doc.unit.at(i).name, c.names[i]);
        EXPECT_FALSE(told(str::InvalidRecorderReading));
    }
}

}  // namespace
}  // namespace vantor::test
