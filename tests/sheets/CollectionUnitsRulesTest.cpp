/*
 * Exercises the collection-unit list rules over a LoggerGroup kept in a temporary folder. It
 * covers the fixed-width line each unit shows in the list, the connection kind the dialog shows,
 * and adding, updating and deleting units. Above all it covers DecideConnectionOk, which turns the
 * dialog's fields and a change count into questions, messages, a connection for this contact and
 * perhaps a save of the list file. RecordingUser records questions and messages and gives one
 * fixed answer. A callback answers the modem dialog. alwaysModem is held by reference, so a ticked
 * box holds across later calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "sheets/CollectionUnitsRules.h"
#include "support/TempFolder.h"

namespace vantor {
namespace {

using test::TempFolder;

// A list of two units, a modem unit 2001 and a cable unit 3001, in a folder of its own.
class CollectionUnitsList : public ::testing::Test {
protected:
    // units is built from the folder's path; this works because folder is declared before units
    // and so is constructed first.
    CollectionUnitsList() : units(folder.path().string()) {
        // Gives every test a modem unit with a phone and a cable unit without one.
        units.Update(2001, "Cold store", "0123 456", "", ConnectionKind::Modem, false);
        units.Update(3001, "Kitchen", "", "", ConnectionKind::Cable, false);
    }

    // The list as a new run of the program reads it from its file.
    LoggerGroup reloaded() const {
        // A second group over the same folder sees only what was written to the file.
        LoggerGroup again(folder.path().string());
        again.Load();
        return again;
    }

    TempFolder folder;
    LoggerGroup units;
    RecordingUser user;
};

TEST(CollectionUnitsRules, ListLinePadsTheProjectAndEndsWithTheWayToTheUnit) {
    struct Case {
        int code;
        const char* project;
        ConnectionKind connection;
        const char* expected;
    };
    // The code is right-aligned in four places, so 987 gains a space. The project is padded to 25
    // columns and never cut, so a longer name runs into the phone. Modem ends with the phone,
    // Network with the extra port, and Cable and Radio with nothing.
    const Case cases[] = {
        {1234, "Dairy", ConnectionKind::Modem, "1234:  Dairy                    0123 456"},
        {1234, "Dairy", ConnectionKind::Network, "1234:  Dairy                    COM7"},
        {1234, "Dairy", ConnectionKind::Cable, "1234:  Dairy                    "},
        {1234, "Dairy", ConnectionKind::Radio, "1234:  Dairy                    "},
        {987, "", ConnectionKind::Cable, " 987:                           "},
        {12345, "A project name longer than 25", ConnectionKind::Modem,
         "12345:  A project name longer than 250123 456"},
    };
    for (const Case& c : cases) {
        Logger unit;
        unit.serialNumber = c.code;
        unit.projectName = c.project;
        unit.connection = c.connection;
        unit.unitPhone = "0123 456";
        unit.extraPort = "COM7";
        EXPECT_EQ(UnitListLine(unit), c.expected)
            << c.code << " " << static_cast<int>(c.connection);
    }
}

TEST(CollectionUnitsRules, OnlyTheAdditionalPortIsShownAsItIsStored) {
    // Every kind except Network is shown as Cable.
    EXPECT_EQ(ShownConnection(ConnectionKind::Unknown), ConnectionKind::Cable);
    EXPECT_EQ(ShownConnection(ConnectionKind::Cable), ConnectionKind::Cable);
    EXPECT_EQ(ShownConnection(ConnectionKind::Radio), ConnectionKind::Cable);
    EXPECT_EQ(ShownConnection(ConnectionKind::Modem), ConnectionKind::Cable);
    EXPECT_EQ(ShownConnection(ConnectionKind::Network), ConnectionKind::Network);
}

TEST_F(CollectionUnitsList, AddNamesANewUnitAndUpdateKeepsTheProject) {
    // A new code gets the project NewCU. A known code keeps its project while connection, phone
    // and port take the new fields, so 2001's phone becomes empty.
    AddOrUpdateUnit(units, {4001, ConnectionKind::Radio, "", ""});
    AddOrUpdateUnit(units, {2001, ConnectionKind::Network, "", "COM5"});
    ASSERT_EQ(units.size(), 3u);
    const Logger* added = units.Find(4001);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->projectName, "NewCU");
    EXPECT_EQ(added->connection, ConnectionKind::Radio);
    const Logger* updated = units.Find(2001);
    EXPECT_EQ(updated->projectName, "Cold store");
    EXPECT_EQ(updated->connection, ConnectionKind::Network);
    EXPECT_EQ(updated->extraPort, "COM5");
    EXPECT_EQ(updated->unitPhone, "");
}

TEST_F(CollectionUnitsList, DeleteRefusesTheLastUnit) {
    // An unknown code fails silently; removing the last remaining unit fails with the
    // AtLeastOneUnit message.
    EXPECT_FALSE(DeleteUnit(units, 9999, user));  // not in the list
    EXPECT_TRUE(DeleteUnit(units, 2001, user));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_FALSE(DeleteUnit(units, 3001, user));
    EXPECT_EQ(units.size(), 1u);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0], loadString(str::AtLeastOneUnit));
}

// OK of the dialog: what is asked and told, whether it closes, the connection of the
// contact and whether the list file was written.
TEST_F(CollectionUnitsList, OkDecidesByWhatChanged) {
    struct Case {
        const char* what;
        UnitFields fields;
        int changes;
        bool answer;                       // to every question
        std::optional<ModemChoice> modem;  // the "Modem connection" dialog
        int alwaysModem;
        // expected
        bool close;
        ConnectionKind connection;
        bool temporary;
        bool saved;
        std::vector<int> questions;
        std::vector<int> messages;
        bool modemAsked;
    };
    using CK = ConnectionKind;
    const std::vector<int> none;
    // Codes below 1000 are refused and the dialog stays open. In these cases 2 or 3 changes ask
    // about updating the list, while 1 change asks about saving the connection, and a No there
    // still closes but marks the connection temporary. With no changes, a unit with a phone asks
    // the modem dialog unless alwaysModem is set, and cancelling it keeps the dialog open.
    const Case cases[] = {
        {"below 1000",
         {999, CK::Cable, "", ""},
         2,
         true,
         {},
         0,
         false,
         CK::Cable,
         false,
         false,
         none,
         {str::UnitsBefore1000NotRead},
         false},
        {"new unit, list updated",
         {4001, CK::Radio, "", ""},
         2,
         true,
         {},
         0,
         true,
         CK::Radio,
         false,
         true,
         {str::UpdateListQuestion},
         {str::DetailsUpdated},
         false},
        {"new unit, No keeps the dialog",
         {4001, CK::Radio, "", ""},
         2,
         false,
         {},
         0,
         false,
         CK::Radio,
         false,
         false,
         {str::UpdateListQuestion},
         none,
         false},
        {"phone and connection of a known unit",
         {3001, CK::Modem, "555", ""},
         3,
         true,
         {},
         0,
         true,
         CK::Modem,
         false,
         true,
         {str::UpdateListQuestion},
         {str::DetailsUpdated},
         false},
        {"connection only, saved",
         {3001, CK::Radio, "", ""},
         1,
         true,
         {},
         0,
         true,
         CK::Radio,
         false,
         true,
         {str::SaveConnectionQuestion},
         {str::DetailsUpdated},
         false},
        {"connection only, this contact",
         {3001, CK::Radio, "", ""},
         1,
         false,
         {},
         0,
         true,
         CK::Radio,
         true,
         false,
         {str::SaveConnectionQuestion},
         none,
         false},
        {"modem unit to cable warns",
         {2001, CK::Cable, "0123 456", ""},
         1,
         false,
         {},
         0,
         true,
         CK::Cable,
         true,
         false,
         {str::SaveConnectionQuestion},
         {str::RemovePowerForCable},
         false},
        {"nothing changed, cable unit",
         {3001, CK::Cable, "", ""},
         0,
         true,
         {},
         0,
         true,
         CK::Cable,
         false,
         false,
         none,
         none,
         false},
        {"nothing changed, modem used",
         {2001, CK::Cable, "0123 456", ""},
         0,
         true,
         ModemChoice{true, false},
         0,
         true,
         CK::Modem,
         false,
         false,
         none,
         none,
         true},
        {"nothing changed, cable this time",
         {2001, CK::Cable, "0123 456", ""},
         0,
         true,
         ModemChoice{false, false},
         0,
         true,
         CK::Cable,
         true,
         false,
         none,
         none,
         true},
        {"modem dialog cancelled",
         {2001, CK::Cable, "0123 456", ""},
         0,
         true,
         std::nullopt,
         0,
         false,
         CK::Modem,
         false,
         false,
         none,
         none,
         true},
        {"always modem: not asked",
         {2001, CK::Cable, "0123 456", ""},
         0,
         true,
         ModemChoice{false, false},
         1,
         true,
         CK::Modem,
         false,
         false,
         none,
         none,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggerGroup list(folder.path().string());
        list.Update(2001, "Cold store", "0123 456", "", CK::Modem, false);
        list.Update(3001, "Kitchen", "", "", CK::Cable, false);
        // Any list file is removed, so its presence after the call shows only whether this
        // decision saved it.
        std::filesystem::remove(folder / LoggerGroup::kFileName);
        // The same answer is given to every question the decision asks.
        RecordingUser person(c.answer);
        int alwaysModem = c.alwaysModem;
        bool modemAsked = false;
        // The callback records that the modem dialog was reached and returns the case's choice,
        // where nullopt means cancelled.
        const ConnectionOkContext context{list, person, alwaysModem, [&] {
                                              modemAsked = true;
                                              return c.modem;
                                          }};
        const ConnectionDecision d = DecideConnectionOk(c.fields, c.changes, context);
        EXPECT_EQ(d.close, c.close);
        // Connection and temporary mean something only when the dialog closes, so they are checked
        // only then.
        if (c.close) {
            EXPECT_EQ(d.connection, c.connection);
            EXPECT_EQ(d.temporary, c.temporary);
        }
        EXPECT_EQ(d.listSaved, c.saved);
        EXPECT_EQ(std::filesystem::exists(folder / LoggerGroup::kFileName), c.saved);
        EXPECT_EQ(modemAsked, c.modemAsked);
        std::vector<std::string> questions, messages;
        for (int id : c.questions) questions.push_back(loadString(id));
        for (int id : c.messages) messages.push_back(loadString(id));
        EXPECT_EQ(person.questions, questions);
        EXPECT_EQ(person.messages, messages);
        // A saved change is in the list with the fields' connection.
        if (c.saved) {
            EXPECT_EQ(list.Find(c.fields.serialNumber)->connection, c.fields.connection);
        } else if (c.fields.serialNumber == 2001) {
            EXPECT_EQ(list.Find(2001)->connection, CK::Modem);
        }
    }
}

TEST_F(CollectionUnitsList, TickingAlwaysModemStopsTheQuestionForTheRun) {
    // Passed by reference, so DecideConnectionOk can set it and the second call sees the change.
    int alwaysModem = 0;
    int asked = 0;
    const ConnectionOkContext context{
        units, user, alwaysModem, [&] {
            ++asked;
            // The first field chooses the modem, as the table cases show; the second ticks always,
            // which sets alwaysModem to 1.
            return std::optional<ModemChoice>(ModemChoice{true, true});
        }};
    const UnitFields modemUnit{2001, ConnectionKind::Cable, "0123 456", ""};
    EXPECT_EQ(DecideConnectionOk(modemUnit, 0, context).connection, ConnectionKind::Modem);
    EXPECT_EQ(alwaysModem, 1);
    EXPECT_EQ(DecideConnectionOk(modemUnit, 0, context).connection, ConnectionKind::Modem);
    // Only the first call reaches the dialog.
    EXPECT_EQ(asked, 1);
}

TEST_F(CollectionUnitsList, SavedChangeIsInTheFileAndTheReadUnitTakesTheContact) {
    int alwaysModem = 0;
    RecordingUser yes(true);
    const ConnectionOkContext context{units, yes, alwaysModem, {}};
    const UnitFields fields{5001, ConnectionKind::Network, "", "COM9"};
    // With a Yes answer, a details change of an unknown code adds it and writes the file, which a
    // fresh load then reads.
    const ConnectionDecision d = DecideConnectionOk(fields, kUnitDetailsChanged, context);
    ASSERT_TRUE(d.listSaved);
    LoggerGroup again = reloaded();
    const Logger* saved = again.Find(5001);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->projectName, "NewCU");
    EXPECT_EQ(saved->extraPort, "COM9");
    EXPECT_EQ(saved->connection, ConnectionKind::Network);

    Logger read;
    read.connection = ConnectionKind::Unknown;
    // The unit read takes this contact's connection and fields, and FieldsOf gives back exactly
    // the fields the dialog held.
    StoreConnection(read, fields, d);
    EXPECT_EQ(FieldsOf(read), fields);
}

}  // namespace
}  // namespace vantor
