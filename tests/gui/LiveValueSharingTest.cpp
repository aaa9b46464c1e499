// Sharing the live values from the window, end to end: a live recording open in the
// window, "Share &Live Values" from the menu, and another program on the session bus
// (dbus-send, a process of its own) reading the channels' items as live records come.

#include <gtest/gtest.h>

#include <QAction>
#include <QDBusConnection>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "app/C3WaySplitterFrame.h"
#include "app/CommProgressDialog.h"
#include "app/FileDialogs.h"
#include "app/LiveValueSharing.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "gui/EventLoopWait.h"
#include "gui/GuiFixture.h"
#include "model/LiveRecording.h"
#include "model/Logdata.h"
#include "model/RecordingBuilder.h"
#include "platform/LiveValueBus.h"
#include "sensors/UnitType.h"
#include "setup/CollectionUnitsDialog.h"
#include "setup/TimeDialog.h"
#include "setup/cu/CuSetupSheetDialog.h"
#include "shell/Settings.h"

namespace vantor::test {
namespace {

constexpr int kInterval = 60;
const QString kService = QStringLiteral("org.vantor.Vantor");

// A request by dbus-send; the window's event loop answers meanwhile. The text of the
// reply, or the error dbus-send printed.
struct Reply {
    bool ok = false;
    QString text;
};

Reply request(const std::string& topic, const char* item) {
    QProcess client;
    client.start(QStringLiteral("dbus-send"),
                 {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                  QStringLiteral("--dest=") + kService, QStringLiteral("/LiveValues"),
                  QStringLiteral("org.vantor.LiveValues.Request"),
                  QStringLiteral("string:") + QString::fromUtf8(topic),
                  QStringLiteral("string:") + QString::fromLatin1(item)});
    if (!client.waitForStarted()) return {false, QStringLiteral("dbus-send did not start")};
    const bool ended =
        waitFor([&] { return client.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    if (!ended || client.exitCode() != 0)
        return {false, QString::fromUtf8(client.readAllStandardError())};
    return {true, QString::fromUtf8(client.readAllStandardOutput()).trimmed()};
}

class LiveValueSharingTest : public GuiFixture {
protected:
    LiveValueSharingTest() : GuiFixture(true) {
        app.settings.dataDirectory = dir.path().toStdString();
    }

    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus; run under dbus-run-session";
    }

    // A live recording from the PC of two channels (channel numbers 0 and 3), three
    // records so far, open in the window.
    Logdata& openLiveRecording(const std::string& title, const std::string& kind) {
        auto doc = std::make_unique<Logdata>(clock, user);
        doc->unit.unitType = UnitType::LivePC;
        AddChannels(doc->unit, {1, 1});
        doc->unit.at(0).name = "Freezer";
        doc->unit.at(1).channelNumber = 3;
        doc->unit.at(1).name = "Dairy";
        doc->unit.interval = kInterval;
        FillRecords(*doc, {Record{1010, 1020}, Record{1011, 1021}, Record{1012, 1022}},
                    clock.now() - 3 * kInterval, kInterval);
        doc->unit.live = 2;
        doc->title = title;
        doc->fileKind = kind;
        Logdata& live = *doc;
        lastFrame = frame->ShowDocument(std::move(doc));
        EXPECT_NE(lastFrame, nullptr);
        return live;
    }

    // The next live record, with these readings taken in its interval.
    void appendRecord(Logdata& doc, ReadingCode first, ReadingCode second) {
        doc.unit.at(0).currentCode = doc.unit.at(0).latestCode = first;
        doc.unit.at(1).currentCode = doc.unit.at(1).latestCode = second;
        ASSERT_EQ(AppendLiveRecord(doc, true, app.environment()), LiveAppend::Saved);
    }

    C3WaySplitterFrame* lastFrame = nullptr;

    QAction* shareAction() const {
        for (QAction* action : frame->findChildren<QAction*>())
            if (action->text() == QString::fromStdString(loadString(str::MenuShareLiveValues)))
                return action;
        return nullptr;
    }
};

TEST_F(LiveValueSharingTest, TheMenuSharesALiveRecordingThatAClientReadsAsRecordsCome) {
    Logdata& live = openLiveRecording("Cold store.vtd", "vtd");
    QAction* share = shareAction();
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->isChecked());
    EXPECT_EQ(request("Cold store.vtd", "Val1").ok, false);  // nothing on the bus yet

    share->trigger();
    ASSERT_TRUE(LiveValuesShared(*frame));
    EXPECT_TRUE(share->isChecked());
    EXPECT_TRUE(user.messages.empty());
    // "DDE data" is set and saved: the next start shares again.
    EXPECT_EQ(app.settings.ddeData, 1);
    EXPECT_EQ(LoadSettings(store, clock, "").ddeData, 1);

    // Before the first live record since sharing began.
    const struct {
        const char* item;
        const char* before;
        const char* after;
    } cases[] = {
        {"Val1", "NoSignal", "2.5"},
        {"Name1", "NoName", "Freezer"},
        {"Val4", "NoSignal", "- 1.5"},  // the sign apart, as the program shows values
        {"Name4", "NoName", "Dairy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(request("Cold store.vtd", c.item).text, QString::fromLatin1(c.before)) << c.item;

    // Type 1 channels show code - 1000 in tenths of a degree.
    appendRecord(live, 1025, 985);
    for (const auto& c : cases) {
        const Reply reply = request("Cold store.vtd", c.item);
        ASSERT_TRUE(reply.ok) << c.item << ": " << qPrintable(reply.text);
        EXPECT_EQ(reply.text, QString::fromLatin1(c.after)) << c.item;
    }

    // Starting again changes nothing: no second service, no second topic.
    share->trigger();
    EXPECT_TRUE(share->isChecked());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(app.liveSharing().server().topicNames(),
              (std::vector<std::string>{"System", "Cold store.vtd"}));
    EXPECT_EQ(request("Cold store.vtd", "Name1").text, QStringLiteral("Freezer"));
}

TEST_F(LiveValueSharingTest, TopicsFollowTheLiveRecordingsFromTheOldest) {
    // A recording that is not live is not offered.
    auto stored = std::make_unique<Logdata>(clock, user);
    stored->title = "Old.vtd";
    ASSERT_NE(frame->ShowDocument(std::move(stored)), nullptr);
    openLiveRecording("First.vtd", "vtd");
    Logdata& exported = openLiveRecording("Second.csv", "csv");
    C3WaySplitterFrame* exportedFrame = lastFrame;

    shareAction()->trigger();
    ASSERT_TRUE(LiveValuesShared(*frame));
    EXPECT_EQ(app.liveSharing().server().topicNames(),
              (std::vector<std::string>{"System", "First.vtd", "Second.csv"}));

    // The first save names a recording kept as text after its file: its topic follows.
    appendRecord(exported, 1030, 1040);
    ASSERT_EQ(exported.title, "Second.vtd");
    EXPECT_EQ(app.liveSharing().server().topicNames(),
              (std::vector<std::string>{"System", "First.vtd", "Second.vtd"}));
    EXPECT_EQ(request("Second.vtd", "Name1").text, QStringLiteral("Freezer"));
    EXPECT_EQ(request("Second.vtd", "Val1").text, QStringLiteral("3.0"));
    EXPECT_FALSE(request("Second.csv", "Name1").ok);

    // A recording that closes takes its topic with it.
    ASSERT_NE(exportedFrame, nullptr);
    delete exportedFrame->subWindow();
    EXPECT_EQ(app.liveSharing().server().topicNames(),
              (std::vector<std::string>{"System", "First.vtd"}));
    const Reply gone = request("Second.vtd", "Val1");
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(gone.text.contains(QStringLiteral("InvalidArgs"))) << qPrintable(gone.text);
}

TEST_F(LiveValueSharingTest, ANameTakenOnTheBusIsReportedAndNothingIsShared) {
    QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other-program");
    ASSERT_TRUE(other.registerService(kService));
    openLiveRecording("Cold store.vtd", "vtd");

    shareAction()->trigger();
    EXPECT_FALSE(LiveValuesShared(*frame));
    EXPECT_FALSE(shareAction()->isChecked());
    EXPECT_EQ(app.settings.ddeData, 0);
    ASSERT_EQ(user.messages.size(), 1u);
    const std::string& shown = user.messages.front();
    EXPECT_EQ(shown.rfind("DDE Service failed to start. Error: ", 0), 0u) << shown;
    EXPECT_NE(shown.find("\nD-Bus error org.freedesktop.DBus.Error.AddressInUse: "),
              std::string::npos)
        << shown;

    // The other program gone, the command can be given again.
    other.unregisterService(kService);
    QDBusConnection::disconnectFromBus("other-program");
    shareAction()->trigger();
    EXPECT_TRUE(LiveValuesShared(*frame));
    EXPECT_EQ(request("Cold store.vtd", "Val1").text, QStringLiteral("NoSignal"));
}

// "Start Live PC" from the emulated collection unit while sharing runs: the recording
// named in the save dialog is offered before its first record.
TEST_F(LiveValueSharingTest, ALiveRecordingStartedWhileSharingIsOfferedOnceNamed) {
    constexpr int kCuPort = 2;
    app.settings.cuPort = kCuPort;
    app.settings.comDevices[kCuPort - 1] = kEmulatedCuDevice;
    app.settings.recorderTypes = unitTypeSet({UnitType::CollectionUnit});
    app.setPcClock = [](Time) { return true; };
    const FileDialogs saved = fileDialogs();
    const QString named = dir.filePath(QStringLiteral("Live run.vtd"));
    fileDialogs().save = [&](const FileDialogRequest&) { return FileDialogChoice{named, 1}; };

    shareAction()->trigger();
    ASSERT_TRUE(LiveValuesShared(*frame));

    // The sheet starts the recording; the clock and the unit are confirmed; the save
    // dialog after the read names nothing (the read's document stays unnamed).
    bool starting = false;
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr || qobject_cast<CommProgressDialog*>(dialog) != nullptr) return;
        if (qobject_cast<CuSetupSheetDialog*>(dialog) != nullptr) {
            auto* start = dialog->findChild<QPushButton*>(QStringLiteral("startButton"));
            if (starting && start != nullptr)
                start->click();
            else
                dialog->reject();
        } else if (qobject_cast<CollectionUnitsDialog*>(dialog) != nullptr) {
            auto* serial = dialog->findChild<QSpinBox*>(QStringLiteral("serialNumber"));
            if (serial != nullptr && serial->value() < 1000) serial->setValue(1234);
            dialog->accept();
        } else if (qobject_cast<TimeDialog*>(dialog) != nullptr) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    fileDialogs().save = [](const FileDialogRequest&) { return FileDialogChoice{}; };
    RunReadCollectionUnitCommand(*frame);
    ASSERT_EQ(app.documents().size(), 1u);
    app.documents().front()->unit.UpdateTransmitterList(app.transmitters);
    ASSERT_GT(app.transmitters.ChannelCount(), 0);
    // A recording that is not live gets no topic.
    EXPECT_EQ(app.liveSharing().server().topicNames(), std::vector<std::string>{"System"});

    starting = true;
    fileDialogs().save = [&](const FileDialogRequest&) { return FileDialogChoice{named, 1}; };
    RunStartLivePcCommand(*frame);
    fileDialogs() = saved;

    ASSERT_EQ(app.documents().size(), 2u);
    const Logdata& live = *app.documents().front();
    ASSERT_TRUE(live.unit.live);
    EXPECT_EQ(live.title, "Live run.vtd");
    EXPECT_EQ(app.liveSharing().server().topicNames(),
              (std::vector<std::string>{"System", "Live run.vtd"}));
    ASSERT_GT(live.unit.size(), 0u);
    const std::string first = LiveValueServer::ValueItemName(live.unit.at(0).channelNumber);
    EXPECT_EQ(request("Live run.vtd", first.c_str()).text, QStringLiteral("NoSignal"));
}

// A broker address that cannot be used is a warning: the bus service runs all the same.
TEST_F(LiveValueSharingTest, ABrokerThatCannotBeUsedIsAWarningOnly) {
    app.settings.mqtt.url = "ftp://broker.invalid";
    openLiveRecording("Cold store.vtd", "vtd");

    shareAction()->trigger();
    EXPECT_TRUE(LiveValuesShared(*frame));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.front().rfind("The live values are not sent to the MQTT broker: ", 0),
              0u)
        << user.messages.front();
    EXPECT_EQ(app.settings.ddeData, 1);
    EXPECT_EQ(request("Cold store.vtd", "Val1").text, QStringLiteral("NoSignal"));
}

TEST_F(LiveValueSharingTest, StartUpSharesWhenDdeDataIsSet) {
    openLiveRecording("Cold store.vtd", "vtd");
    ShareLiveValuesAtStartup(*frame);
    EXPECT_FALSE(LiveValuesShared(*frame));

    app.settings.ddeData = 1;
    ShareLiveValuesAtStartup(*frame);
    EXPECT_TRUE(LiveValuesShared(*frame));
    EXPECT_TRUE(shareAction()->isChecked());
    EXPECT_EQ(request("Cold store.vtd", "Name4").text, QStringLiteral("NoName"));
}

}  // namespace
}  // namespace vantor::test
