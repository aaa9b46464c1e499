#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/C3WaySplitterFrame.h"
#include "app/LiveCollectionWindow.h"
#include "base/Text.h"
#include "comms/ByteRuns.h"
#include "comms/PortTable.h"
#include "comms/ScriptedDevice.h"
#include "gui/GuiFixture.h"
#include "gui/ScriptedUnitOnPty.h"
#include "model/DocumentFile.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "sensors/ReadingCode.h"
#include "sensors/Sensor.h"
#include "sensors/TransmitterMessageBuilder.h"
#include "setup/CommsDialog.h"
#include "setup/MissingRecordsDialog.h"
#include "setup/WhichUnitsDialog.h"
#include "shell/LiveDocuments.h"
#include "support/FileBytes.h"

namespace vantor {
namespace {

using test::GuiFixture;
using test::ModalAnswerer;

constexpr int kInterval = 60;
constexpr int kCuPort = 2;

// A new-style message of the transmitter on channel 0 of a unit made by AddChannels
// (kind 1, serial 20 1, an internal sensor), as the collection unit forwards it: "q"
// "q" and the 32 bytes the packet's framing reads.
std::string channel0Packet(std::uint8_t reading) {
    test::NewStyleMessage message;
    message.kind = 1;
    message.serialB = 20;
    message.serialC = 1;
    message.flags = 0x01;
    message.readings = {reading};
    std::string packet = message.text();
    packet.resize(2 + 32, '\0');
    return packet;
}

// A collection unit on the CU port (a real pseudo-terminal): it answers the identify
// frame with CU code 0x1234, and once told to report it forwards one message of the
// transmitter on channel 0.
struct CollectionUnitOnCuPort {
    static constexpr std::uint8_t kReading = 90;

    explicit CollectionUnitOnCuPort(Settings& settings) : pty(script(device)) {
        settings.cuPort = kCuPort;
        settings.comDevices[kCuPort - 1] = pty.path();
    }
    static test::ScriptedDevice& script(test::ScriptedDevice& unit) {
        unit.on({0x50, 0x50}, test::join({test::kSync, {'R', 'R', 0x12, 0x34}}));
        const std::string packet = channel0Packet(kReading);
        // Late enough to land after the PC has readied the line behind its command.
        unit.on({'f', 'f', 'C', 'C', 0x12, 0x34, 0x34, 0x00, 0x00, 'f', 'f', 'C', 'C', 0x12, 0x34,
                 0x34},
                test::Bytes(packet.begin(), packet.end()), Millis(500), 1);
        return unit;
    }

    test::ScriptedDevice device;
    test::ScriptedUnitOnPty pty;
};

class Startup : public GuiFixture {
protected:
    Startup() {
        app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit});
        app.settings.dataDirectory = dir.path().toStdString();
    }

    CollectionUnitOnCuPort cu{app.settings};

    // A live recording of two channels saved in the data folder, its last record
    // `behind` seconds before now, registered as the program would have left it.
    void leaveLiveRecording(const std::string& title, Time behind, int records = 3) {
        Logdata doc(clock, user);
        doc.unit.unitType = UnitType::LivePC;
        test::AddChannels(doc.unit, {1, 1});
        std::vector<test::Record> codes(static_cast<std::size_t>(records),
                                        test::Record{1500, 1600});
        test::FillRecords(doc, codes, clock.now() - behind - (records - 1) * kInterval, kInterval);
        doc.unit.live = 2;
        doc.title = title;
        const std::string path =
            (std::filesystem::path(app.settings.dataDirectory) / title).string();
        ASSERT_TRUE(saveDocumentFile(doc, path));
        ASSERT_TRUE(RegisterLiveDocument(store, title));
    }

    static ReadingCode code(const Logdata& doc, int record, int channel) {
        return doc.codeAt(static_cast<std::size_t>((record - 1) * doc.channelCount() + channel));
    }
};

TEST_F(Startup, AFirstStartRepeatsTheUnitTypeAndPortDialogsUntilATypeIsChosen) {
    app.settings.recorderTypes = 0;
    std::vector<std::string> seen;
    ModalAnswerer answer([&](QWidget* w) {
        if (auto* types = qobject_cast<WhichUnitsDialog*>(w)) {
            seen.push_back("types");
            // The first round is cancelled; the second chooses the collection unit.
            if (std::count(seen.begin(), seen.end(), "types") == 1) {
                types->reject();
            } else {
                types->setRecorderTypes(unitTypeSet({UnitType::CollectionUnit}));
                types->accept();
            }
        } else if (auto* ports = qobject_cast<CommsDialog*>(w)) {
            seen.push_back("ports");
            ports->reject();
        } else {
            seen.push_back(w->metaObject()->className());
            static_cast<QDialog*>(w)->reject();
        }
    });
    EXPECT_EQ(RunStartUp(app, *frame), std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"types", "ports", "types", "ports"}));
    EXPECT_EQ(app.settings.recorderTypes, unitTypeSet({UnitType::CollectionUnit}));
    EXPECT_EQ(store.getInt("Options", "Recorder Types", 0), storedNumber(UnitType::CollectionUnit))
        << "saved on OK";
    frame->refreshCommands();
    EXPECT_TRUE(frame->action(QStringLiteral("Read Collection Unit"))->isEnabled());
}

TEST_F(Startup, WithAUnitTypeInstalledNoDialogOpens) {
    int asked = 0;
    StartUpHooks hooks;
    hooks.recorderTypes = [&](CMainFrame&) { return ++asked > 0; };
    hooks.comPorts = hooks.recorderTypes;
    EXPECT_EQ(RunStartUp(app, *frame, hooks), std::nullopt);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(frame->activeFrame(), nullptr);
}

TEST_F(Startup, AFileNamedOnTheCommandLineIsOpenedOrEndsTheProgram) {
    const std::string good = dir.filePath("named.vtd").toStdString();
    {
        Logdata doc(clock, user);
        test::AddChannels(doc.unit, {1});
        test::FillRecords(doc, {{1200}, {1201}}, clock.now() - 600, kInterval);
        ASSERT_TRUE(saveDocumentFile(doc, good));
    }
    struct Case {
        std::string file;
        std::optional<int> exitCode;
        bool shown;
    };
    const Case cases[] = {{good, std::nullopt, true},
                          {dir.filePath("missing.vtd").toStdString(), 1, false},
                          {"", std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        app.commandLine.fileToOpen = c.file;
        EXPECT_EQ(RunStartUp(app, *frame), c.exitCode);
        EXPECT_EQ(frame->activeFrame() != nullptr, c.shown);
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Startup, ALiveRecordingLeftOpenResumesWithItsGapFilledAndRecordsOn) {
    leaveLiveRecording("Freezer.vtd", 10 * kInterval + 15);
    leaveLiveRecording("Chiller.vtd", 2 * kInterval);
    ASSERT_TRUE(RegisterLiveDocument(store, "Gone.vtd"));  // its file is not there: skipped

    EXPECT_EQ(RunStartUp(app, *frame), std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(app.documents().size(), 2u);
    EXPECT_TRUE(user.messages.empty()) << user.messages.front();

    const std::vector<C3WaySplitterFrame*> frames = frame->frames();
    ASSERT_EQ(frames.size(), 2u);
    Logdata& freezer = frames[0]->document();
    EXPECT_EQ(freezer.title, "Freezer.vtd");
    EXPECT_EQ(freezer.unit.live, 2) << "recording again";
    ASSERT_EQ(freezer.recordCount, 3 + 10);
    // The first missed interval takes the channels' latest codes; the rest are gaps.
    for (int r = 5; r <= freezer.recordCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(code(freezer, r, 0), kCodeGap);
        EXPECT_EQ(code(freezer, r, 1), kCodeGap);
    }
    EXPECT_EQ(frames[1]->document().recordCount, 3 + 2);

    // The resumed frames are tiled one above the other, each the full width.
    const QRect first = frames[0]->subWindow()->geometry();
    const QRect second = frames[1]->subWindow()->geometry();
    EXPECT_FALSE(frames[0]->subWindow()->isMaximized());
    EXPECT_EQ(first.width(), frame->mdiArea()->viewport()->width());
    EXPECT_EQ(second.width(), first.width());
    EXPECT_NE(first.top(), second.top());
    EXPECT_EQ(LiveDocumentTitles(store),
              (std::vector<std::string>{"Freezer.vtd", "Chiller.vtd", "Gone.vtd"}))
        << "the titles stay registered until an orderly end";
}

// The live collection window of the program takes the resumed recording: readings reach
// its channels and its timer appends a record whenever one is due, so the recording
// grows in its views and in its file. The window goes with the last live recording.
TEST_F(Startup, AResumedRecordingGrowsOnTheLiveCollectionWindowsTimer) {
    leaveLiveRecording("Freezer.vtd", 2 * kInterval + 10);  // 2 missed; next due in 50 s
    ASSERT_EQ(RunStartUp(app, *frame), std::nullopt);
    LiveCollectionWindow* live = frame->liveWindow();
    ASSERT_NE(live, nullptr) << "the resumed recording is collected";
    ASSERT_EQ(frame->frames().size(), 1u);
    Logdata& doc = frame->frames()[0]->document();
    EXPECT_EQ(live->collector().documents(), std::vector<Logdata*>{&doc});
    ASSERT_EQ(doc.recordCount, 5);

    Sensor reading;
    reading.serialNumber = doc.unit.at(0).serialNumber;
    reading.rawBytes = {10, 200, 200};  // 1912 for a channel of type 1
    EXPECT_EQ(live->OnLiveReading(reading), 1);
    EXPECT_EQ(doc.unit.at(0).latestCode, 1912);

    clock.advance(49);
    EXPECT_EQ(live->OnLiveTimer(), 0) << "not due yet";
    clock.advance(1 + kInterval);
    EXPECT_EQ(live->OnLiveTimer(), 2) << "the record due now and the one an interval before";
    QCoreApplication::processEvents();
    ASSERT_EQ(doc.recordCount, 7);
    EXPECT_EQ(code(doc, 6, 0), 1912);
    EXPECT_EQ(code(doc, 6, 1), kCodeGap) << "nothing received for the second channel";
    EXPECT_EQ(code(doc, 7, 0), kCodeLiveNoSignal);
    EXPECT_GE(doc.display.lastShownRecord, doc.recordCount) << "the graph shows the new records";
    EXPECT_TRUE(doc.IsModified());
    Logdata saved(clock, user);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(
        saved, (std::filesystem::path(app.settings.dataDirectory) / "Freezer.vtd").string(), error))
        << error;
    EXPECT_EQ(saved.recordCount, 7);

    ModalAnswerer answer([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::No)->click();
    });
    frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.documents().empty());
    EXPECT_EQ(frame->liveWindow(), nullptr) << "no live recording is left";
}

// The collection unit on the CU port is found and told to report when the recording
// resumes; the message it then forwards is taken from the port by the window's own poll
// timer into the recording's current readings, and the next record carries it.
TEST_F(Startup, APacketOnTheCuPortReachesTheResumedRecordingAndItsNextRecord) {
    leaveLiveRecording("Freezer.vtd", 10);  // next due in 50 s
    ASSERT_EQ(RunStartUp(app, *frame), std::nullopt);
    LiveCollectionWindow* live = frame->liveWindow();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->pollTimer()->isActive()) << "the port is polled";
    EXPECT_EQ(app.settings.serialNumber, 0x1234) << "the unit found is remembered";
    EXPECT_NE(app.ports().slot(app.settings.cuPort).link, nullptr)
        << "the live port is one of the program's slots, so a read of the unit shares it";
    ASSERT_EQ(frame->frames().size(), 1u);
    Logdata& doc = frame->frames()[0]->document();
    ASSERT_EQ(doc.unit.live, 2);

    Sensor expected(doc.unit.at(0));
    expected.rawBytes = Sensor::Decode(channel0Packet(CollectionUnitOnCuPort::kReading)).rawBytes;
    expected.UpdateReading();
    const ReadingCode before = doc.unit.at(0).latestCode;
    ASSERT_NE(expected.latestCode, before);

    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.unit.at(0).latestCode != before; }, 10000))
        << "no reading arrived";
    EXPECT_EQ(doc.unit.at(0).latestCode, expected.latestCode);
    EXPECT_EQ(doc.unit.at(1).latestCode, before) << "nothing came for channel 1";

    clock.advance(50);
    EXPECT_EQ(live->OnLiveTimer(), 1);
    ASSERT_EQ(doc.recordCount, 4);
    EXPECT_EQ(code(doc, 4, 0), expected.latestCode);
    Logdata saved(clock, user);
    std::string error;
    ASSERT_TRUE(loadDocumentFile(
        saved, (std::filesystem::path(app.settings.dataDirectory) / "Freezer.vtd").string(), error))
        << error;
    EXPECT_EQ(code(saved, 4, 0), expected.latestCode);
}

// Without a unit on the CU port the recording is shown but not collected.
TEST_F(Startup, ARecordingIsNotResumedWhenNoUnitAnswersOnTheCuPort) {
    app.settings.cuPort = 5;
    app.settings.comDevices[5 - 1] = dir.filePath("no-such-port").toStdString();
    leaveLiveRecording("Freezer.vtd", 10);
    ASSERT_EQ(RunStartUp(app, *frame), std::nullopt);
    EXPECT_EQ(frame->liveWindow(), nullptr);
    ASSERT_EQ(app.documents().size(), 1u);
    EXPECT_NE(app.documents().front()->unit.live, 2);
    EXPECT_EQ(user.messages.size(), 1u) << "the port is named";
}

TEST_F(Startup, AFrameThatGoesWithoutClosingItsRecordingIsCollectedNoMore) {
    leaveLiveRecording("Freezer.vtd", 10);
    leaveLiveRecording("Chiller.vtd", 10);
    ASSERT_EQ(RunStartUp(app, *frame), std::nullopt);
    ASSERT_NE(frame->liveWindow(), nullptr);
    ASSERT_EQ(frame->frames().size(), 2u);

    delete frame->frames()[0]->subWindow();
    ASSERT_NE(frame->liveWindow(), nullptr) << "one live recording is left";
    EXPECT_EQ(frame->liveWindow()->collector().documents(),
              std::vector<Logdata*>{&frame->frames()[0]->document()});
    clock.advance(10 * kInterval);
    EXPECT_EQ(frame->liveWindow()->OnLiveTimer(), 10);

    delete frame->frames()[0]->subWindow();
    EXPECT_EQ(frame->liveWindow(), nullptr);
}

TEST_F(Startup, CancellingTheProgressWindowEndsTheGapFillingEarly) {
    leaveLiveRecording("Freezer.vtd", 5000 * kInterval);
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<MissingRecordsDialog*>(w);
                progress && progress->isVisible())
                progress->reject();
        }
    });
    cancel.start(0);
    StartUpHooks hooks;
    bool restarted = false;
    hooks.openLiveWindow = [&](Logdata&) { return restarted = true; };
    EXPECT_EQ(RunStartUp(app, *frame, hooks), std::nullopt);
    cancel.stop();
    ASSERT_EQ(app.documents().size(), 1u);
    const Logdata& doc = *app.documents().front();
    // How many records are in when the click is seen depends on the platform's event loop.
    EXPECT_GT(doc.recordCount, 3);
    EXPECT_LT(doc.recordCount, 3 + 5000);
    EXPECT_TRUE(restarted) << "recording goes on after a cancel";
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<MissingRecordsDialog*>(w) && w->isVisible())
            << "the progress window is gone";
}

// Each list's next save would replace its file: one that cannot be read is kept first.
TEST_F(Startup, AListFileThatCannotBeReadIsKeptAndTheUserTold) {
    const std::filesystem::path folder = dir.path().toStdString();
    app.LoadState();
    EXPECT_TRUE(user.messages.empty()) << "no list files: nothing to tell";

    test::FileBytes damaged;
    test::AppendBytes(damaged, {0x01, 0x00, 0xff, 0xfe, 0x07});
    test::AppendText(damaged, "garbage");
    for (const char* name :
         {SensorGroup::kFileName, LoggerGroup::kFileName, AppAlarmList::kFileName}) {
        SCOPED_TRACE(name);
        user.messages.clear();
        test::WriteFileBytes(folder / name, damaged);
        app.LoadState();
        EXPECT_EQ(app.transmitters.size() + app.units.size() + app.alarmLog.size(), 0u);
        EXPECT_EQ(
            test::ReadFileBytes(folder / (std::string(name) + CMonitorApp::kUnreadableListSuffix)),
            damaged);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_NE(user.messages[0].find((folder / name).string()), std::string::npos)
            << user.messages[0];
        EXPECT_NE(user.messages[0].find(".damaged"), std::string::npos) << user.messages[0];
        std::filesystem::remove(folder / name);
    }
}

// Recordings go to the program's data folder in the App Directory, whatever folder the
// program was started from; a folder the user chose is kept.
TEST_F(Startup, TheDataFolderOfAFirstStartIsInTheAppDirectory) {
    const std::filesystem::path data = std::filesystem::path(dir.path().toStdString()) / "data";
    QTemporaryDir startedIn;
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedIn.path()));
    app.LoadState();
    QDir::setCurrent(kept);
    EXPECT_EQ(app.settings.dataDirectory, data.string());
    EXPECT_TRUE(std::filesystem::is_directory(data))
        << "made, so that the first save dialog opens in it";

    store.writeString("Options", "Data Directory", startedIn.path().toStdString());
    app.LoadState();
    EXPECT_EQ(app.settings.dataDirectory, startedIn.path().toStdString());
}

TEST_F(Startup, TheShortDateFormatComesFromTheSystemLocale) {
    app.InitInstance();
    const std::string expected =
        utf8ToLatin1(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString())
            .substr(0, 80);
    EXPECT_EQ(app.settings.shortDateFormat, expected.empty() ? std::string("dd/MM/yy") : expected);
}

}  // namespace
}  // namespace vantor
