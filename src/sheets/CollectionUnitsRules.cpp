/*
 * Applies the Collection Units dialog's rules to a LoggerGroup: list lines, the fields a chosen
 * unit fills in, adding, updating and deleting units, and OK. DecideConnectionOk asks its
 * questions through User and the optional askModem callback, may update the list through
 * AddOrUpdateUnit and save it, and returns a ConnectionDecision that StoreConnection then copies
 * into the read's unit. alwaysModem is held by reference, so a "don't ask again" answer holds for
 * the rest of the run.
 */
#include "sheets/CollectionUnitsRules.h"

#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"

namespace vantor {

namespace {

constexpr std::size_t kProjectWidth = 25;

// The stored connections that bring the unplug warning when the connection radios change.
bool unplugForCable(ConnectionKind stored) {
    return stored == ConnectionKind::Modem || stored == ConnectionKind::Network;
}

}  // namespace

std::string UnitListLine(const Logger& unit) {
    std::string line = formatMessage("%4d:  ", {static_cast<long long>(unit.serialNumber)});
    std::string project = unit.projectName;
    // Shorter names are padded and longer ones kept whole, so the phone number or port then starts
    // further right.
    if (project.size() < kProjectWidth) project.resize(kProjectWidth, ' ');
    line += project;
    if (unit.connection == ConnectionKind::Modem) line += unit.unitPhone;
    if (unit.connection == ConnectionKind::Network) line += unit.extraPort;
    return line;
}

UnitFields FieldsOf(const Logger& unit) {
    return {unit.serialNumber, unit.connection, unit.unitPhone, unit.extraPort};
}

ConnectionKind ShownConnection(ConnectionKind stored) {
    // Example: a stored Modem or Radio shows as Cable; only Network stands.
    return stored == ConnectionKind::Network ? stored : ConnectionKind::Cable;
}

Logger* AddOrUpdateUnit(LoggerGroup& units, const UnitFields& fields) {
    return units.Update(fields.serialNumber, loadString(str::NewCuProjectName), fields.phone,
                        fields.port, fields.connection, false);
}

bool DeleteUnit(LoggerGroup& units, int serialNumber, User& user) {
    // An unknown code returns false without a message.
    if (units.Find(serialNumber) == nullptr) return false;
    if (units.size() <= 1) {
        user.message(loadString(str::AtLeastOneUnit));
        return false;
    }
    units.Remove(serialNumber);
    return true;
}

ConnectionDecision DecideConnectionOk(const UnitFields& fields, int changes,
                                      const ConnectionOkContext& context) {
    ConnectionDecision decision;
    User& user = context.user;
    // The default decision has close false, so the dialog stays open and nothing is saved.
    if (fields.serialNumber < kLowestReadableCuCode) {
        user.message(loadString(str::UnitsBefore1000NotRead));
        return decision;
    }
    const Logger* stored = context.units.Find(fields.serialNumber);
    decision.connection = fields.connection;

    bool save = false;
    // A new unit or changed details: any change asks about updating the list, and "No" keeps the
    // dialog open. A new unit with no change neither asks nor saves, yet closes. Details count
    // even when the radios changed too (changes 3).
    if (stored == nullptr || (changes & kUnitDetailsChanged) != 0) {
        if (changes != 0) {
            if (!user.askYesNo(loadString(str::UpdateListQuestion))) return decision;
            save = true;
        }
    } else if (changes == kConnectionChoiceChanged) {
        // Radios only, on a listed unit: "No" keeps the choice for this contact alone.
        save = user.askYesNo(loadString(str::SaveConnectionQuestion));
        decision.temporary = !save;
    }

    if ((changes & kConnectionChoiceChanged) != 0 && stored != nullptr &&
        unplugForCable(stored->connection))
        user.message(loadString(str::RemovePowerForCable));

    // Only an unchanged listed modem unit gets the modem question, and only while alwaysModem is
    // 0. Without a callback the default ModemChoice is taken, which uses the modem.
    if (changes == 0 && stored != nullptr && stored->connection == ConnectionKind::Modem) {
        decision.connection = ConnectionKind::Modem;
        if (context.alwaysModem == 0) {
            const std::optional<ModemChoice> choice =
                context.askModem ? context.askModem() : std::optional<ModemChoice>(ModemChoice{});
            // Cancelling the modem dialog returns with close false.
            if (!choice) return decision;
            if (choice->alwaysModem) context.alwaysModem = 1;
            if (!choice->useModem) {
                decision.connection = ConnectionKind::Cable;
                decision.temporary = true;
            }
        }
    }

    if (save) {
        AddOrUpdateUnit(context.units, fields);
        user.message(loadString(str::DetailsUpdated));
        // listSaved is true only when Save returns nonzero.
        decision.listSaved = context.units.Save(user) != 0;
    }
    decision.close = true;
    return decision;
}

void StoreConnection(Logger& unit, const UnitFields& fields, const ConnectionDecision& decision) {
    unit.serialNumber = fields.serialNumber;
    unit.unitPhone = fields.phone;
    unit.extraPort = fields.port;
    // The connection comes from the decision, not the fields, so a declined modem is stored as
    // Cable.
    unit.connection = decision.connection;
}

}  // namespace vantor
