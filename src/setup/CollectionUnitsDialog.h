#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "sheets/CollectionUnitsRules.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace vantor {

class Logger;
class LoggerGroup;
class User;

// What the "Collection Units" dialog works on besides its fields: the unit list, the
// person at the PC, and the run's values it reads and changes (the CU contacted last,
// "Always Modem", and the read-part settings of a read).
struct CollectionUnitsContext {
    LoggerGroup& units;
    User& user;
    int& lastContacted;            // "Serial Number"
    int& alwaysModem;              // "Always Modem"
    ReadPart* readPart = nullptr;  // given for a read: "Read &Part of data only" is offered
    // The "Modem connection" question; without one the modem dialog is shown.
    std::function<std::optional<ModemChoice>()> askModem;
};

// "Collection Units": the list of units with the serial number, the connection, the
// phone number or additional port of the one chosen, "&Add / Update Unit" and
// "&Delete Unit from List". OK goes by DecideConnectionOk and stays open when it
// refuses.
class CollectionUnitsDialog : public QDialog {
    Q_OBJECT

public:
    CollectionUnitsDialog(QWidget* parent, CollectionUnitsContext context);

    // The fields, without counting as a change.
    void setFields(const UnitFields& fields);
    UnitFields fields() const;
    // Which of ConnectionChange the user made.
    int changes() const { return changes_; }
    const ConnectionDecision& decision() const { return decision_; }

    void accept() override;

private:
    void fillList();
    void chooseListed(int row);
    void showConnectionFields();
    void addOrUpdate();
    void deleteSelected();

    CollectionUnitsContext context_;
    QListWidget* list_;
    QSpinBox* serial_;
    QButtonGroup* connection_;
    QLabel* phoneLabel_;
    QLineEdit* phone_;
    QLabel* portLabel_;
    QLineEdit* port_;
    QCheckBox* readPart_;
    QLabel* readLast_;
    QSpinBox* readCount_;
    QLabel* records_;
    QPushButton* add_;
    QPushButton* delete_;
    int changes_ = 0;
    bool filling_ = false;  // fields set by the program, not edited
    ConnectionDecision decision_;
};

// The dialog of a read (EditConnection): opened on the unit contacted last, showing
// its connection as the connection rules say. On OK the unit takes the code, phone
// number, port name and the connection of this contact, which also becomes the unit
// contacted last, and the read-part choice goes to `context.readPart`. False when
// cancelled.
bool EditConnection(QWidget* parent, Logger& unit, const CollectionUnitsContext& context);

// "Modify &List": the dialog on the list alone, opened on the unit contacted last.
// True on OK.
bool EditUnitList(QWidget* parent, const CollectionUnitsContext& context);

}  // namespace vantor
