/*
 * Shows the collection-unit list beside the serial number, connection kind, phone number and port
 * of one unit, and edits both. The dialog keeps a copy of the context, but its members are
 * references and a pointer, so adding or deleting a unit, changing lastContacted or changing
 * readPart acts on the caller's objects at once. fillList rebuilds the list from context_.units,
 * and picking a row copies that unit into the fields through setFields. The filling_ flag marks
 * field changes made by the program, so only the user's own edits set bits in changes_. On OK,
 * accept passes the fields and changes_ to DecideConnectionOk and closes only when the decision
 * allows it.
 */
#include "setup/CollectionUnitsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "model/Logger.h"
#include "model/LoggerGroup.h"
#include "platform/QtText.h"
#include "setup/ModemConnectionDialog.h"

namespace vantor {

namespace {

// The index into both arrays is the button id in connection_. setFields and fields() cast between
// that id and ConnectionKind, so the order here must follow the ConnectionKind numbering.
constexpr int kConnectionLabels[] = {str::ConnectByCable, str::ConnectByRadio, str::ConnectByModem,
                                     str::ConnectByExtraPort};
const char* const kConnectionNames[] = {"byCable", "byRadio", "byModem", "byExtraPort"};

// Characters outside Latin-1 do not survive this conversion.
std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

CollectionUnitsDialog::CollectionUnitsDialog(QWidget* parent, CollectionUnitsContext context)
    : QDialog(parent),
      context_(std::move(context)),
      list_(new QListWidget(this)),
      serial_(new QSpinBox(this)),
      connection_(new QButtonGroup(this)),
      phoneLabel_(new QLabel(qtString(str::PhoneNumberLabel), this)),
      phone_(new QLineEdit(this)),
      portLabel_(new QLabel(qtString(str::PortNameLabel), this)),
      port_(new QLineEdit(this)),
      readPart_(new QCheckBox(qtString(str::ReadPartOfDataOnly), this)),
      readLast_(new QLabel(qtString(str::AutoReadReadLast), this)),
      readCount_(new QSpinBox(this)),
      records_(new QLabel(qtString(str::AutoReadRecords), this)),
      add_(new QPushButton(qtString(str::AddUpdateUnit), this)),
      delete_(new QPushButton(qtString(str::DeleteUnitFromList), this)) {
    setObjectName(QStringLiteral("CollectionUnitsDialog"));
    setWindowTitle(qtString(str::CollectionUnitsTitle));
    list_->setObjectName(QStringLiteral("unitList"));
    // The lines are padded into columns.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    serial_->setObjectName(QStringLiteral("serialNumber"));
    // The serial number can only be entered as a value from 0 to kHighestCuCode.
    serial_->setRange(0, kHighestCuCode);
    phone_->setObjectName(QStringLiteral("phoneNumber"));
    port_->setObjectName(QStringLiteral("portName"));
    readPart_->setObjectName(QStringLiteral("readPart"));
    readCount_->setObjectName(QStringLiteral("readCount"));
    readCount_->setRange(kReadPartMin, kReadPartMax);
    add_->setObjectName(QStringLiteral("addUpdateUnit"));
    delete_->setObjectName(QStringLiteral("deleteUnit"));
    // Without auto-default, Add and Delete never become the default button when they get focus, so
    // Enter keeps reaching OK.
    for (QPushButton* b : {add_, delete_}) b->setAutoDefault(false);

    auto* connectionBox = new QGroupBox(this);
    auto* connectionLayout = new QVBoxLayout(connectionBox);
    // Each radio button's id is its index, from 0 to 3.
    for (int kind = 0; kind < 4; ++kind) {
        auto* radio = new QRadioButton(qtString(kConnectionLabels[kind]), connectionBox);
        radio->setObjectName(QString::fromLatin1(kConnectionNames[kind]));
        connection_->addButton(radio, kind);
        connectionLayout->addWidget(radio);
    }

    auto* serialLabel = new QLabel(qtString(str::SerialNumberLabel), this);
    serialLabel->setBuddy(serial_);
    phoneLabel_->setBuddy(phone_);
    portLabel_->setBuddy(port_);
    auto* form = new QFormLayout;
    form->addRow(serialLabel, serial_);
    form->addRow(connectionBox);
    form->addRow(phoneLabel_, phone_);
    form->addRow(portLabel_, port_);
    auto* readRow = new QHBoxLayout;
    readRow->addWidget(readLast_);
    readRow->addWidget(readCount_);
    readRow->addWidget(records_);
    readRow->addStretch();
    form->addRow(readPart_);
    form->addRow(readRow);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add_);
    listButtons->addWidget(delete_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(listButtons);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The list and its buttons first, then the fields from top to bottom.
    QList<QWidget*> order{list_, add_, delete_, serial_};
    for (QAbstractButton* radio : connection_->buttons()) order.append(radio);
    order << phone_ << port_ << readPart_ << readCount_;
    for (QAbstractButton* b : buttons->buttons()) order.append(b);
    // Chaining each neighbouring pair gives one tab order through the whole list.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(buttons, &QDialogButtonBox::accepted, this, &CollectionUnitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CollectionUnitsDialog::reject);
    // currentRowChanged also fires while fillList rebuilds the list, and chooseListed ignores it
    // then because filling_ is set.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { chooseListed(row); });
    connect(add_, &QPushButton::clicked, this, [this] { addOrUpdate(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteSelected(); });
    // idToggled fires for the button switched off as well as the one switched on, so only the one
    // switched on counts. The phone and port fields are reshown even while the program is filling
    // the fields.
    connect(connection_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (!on) return;
        if (!filling_) changes_ |= kConnectionChoiceChanged;
        showConnectionFields();
    });
    // valueChanged also fires on the setValue call in setFields, which is why the flag is checked.
    // The text fields use textEdited, which fires only on the user's typing.
    auto edited = [this] {
        if (!filling_) changes_ |= kUnitDetailsChanged;
    };
    connect(serial_, &QSpinBox::valueChanged, this, edited);
    connect(phone_, &QLineEdit::textEdited, this, edited);
    connect(port_, &QLineEdit::textEdited, this, edited);

    // Without readPart the checkbox stays hidden, and accept leaves the read-part settings alone.
    const bool forRead = context_.readPart != nullptr;
    readPart_->setVisible(forRead);
    if (forRead) {
        readPart_->setChecked(context_.readPart->only);
        readCount_->setValue(context_.readPart->readings);
    }
    // The count row is shown only for a read with the checkbox ticked.
    auto showCount = [this, forRead] {
        const bool shown = forRead && readPart_->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(readLast_), static_cast<QWidget*>(readCount_),
                           static_cast<QWidget*>(records_)})
            w->setVisible(shown);
    };
    connect(readPart_, &QCheckBox::toggled, this, showCount);
    showCount();

    // fillList selects the last-contacted row while filling_ is set, so chooseListed does not run
    // for it, and the fields are filled from that unit explicitly here.
    fillList();
    if (const Logger* last = context_.units.Find(context_.lastContacted))
        setFields(FieldsOf(*last));
    showConnectionFields();
}

void CollectionUnitsDialog::fillList() {
    // Saving and restoring the flag, rather than clearing it, keeps an outer fill in force when
    // this runs inside one.
    const bool wasFilling = filling_;
    filling_ = true;
    list_->clear();
    for (std::size_t i = 0; i < context_.units.size(); ++i) {
        const Logger& unit = context_.units.at(i);
        list_->addItem(qt(UnitListLine(unit)));
        if (unit.serialNumber == context_.lastContacted) list_->setCurrentRow(static_cast<int>(i));
    }
    filling_ = wasFilling;
}

void CollectionUnitsDialog::chooseListed(int row) {
    // A row of -1 (no selection) or a row past the end is ignored, and the fields keep their
    // values.
    if (filling_ || row < 0 || row >= static_cast<int>(context_.units.size())) return;
    setFields(FieldsOf(context_.units.at(static_cast<std::size_t>(row))));
}

void CollectionUnitsDialog::setFields(const UnitFields& fields) {
    const bool wasFilling = filling_;
    filling_ = true;
    serial_->setValue(fields.serialNumber);
    // An Unknown connection is shown as Cable.
    const int kind = fields.connection == ConnectionKind::Unknown
                         ? static_cast<int>(ConnectionKind::Cable)
                         : static_cast<int>(fields.connection);
    // An id with no button leaves the previous radio button checked.
    if (QAbstractButton* radio = connection_->button(kind)) radio->setChecked(true);
    phone_->setText(qt(fields.phone));
    port_->setText(qt(fields.port));
    filling_ = wasFilling;
    // Needed even when no radio button changed: idToggled does not fire when the same button stays
    // checked.
    showConnectionFields();
}

UnitFields CollectionUnitsDialog::fields() const {
    const int kind = connection_->checkedId();
    // checkedId is -1 when no button is checked, and that reads as Cable.
    return {serial_->value(), kind < 0 ? ConnectionKind::Cable : static_cast<ConnectionKind>(kind),
            latin1(phone_->text()), latin1(port_->text())};
}

void CollectionUnitsDialog::showConnectionFields() {
    const ConnectionKind kind = fields().connection;
    // Only Modem shows the phone number and only Network shows the port name, and every other kind
    // hides both.
    phoneLabel_->setVisible(kind == ConnectionKind::Modem);
    phone_->setVisible(kind == ConnectionKind::Modem);
    portLabel_->setVisible(kind == ConnectionKind::Network);
    port_->setVisible(kind == ConnectionKind::Network);
}

// Adding does not set bits in changes_. Making the unit the last contacted one lets fillList
// reselect its row.
void CollectionUnitsDialog::addOrUpdate() {
    const UnitFields unit = fields();
    AddOrUpdateUnit(context_.units, unit);
    context_.lastContacted = unit.serialNumber;
    fillList();
}

void CollectionUnitsDialog::deleteSelected() {
    const int row = list_->currentRow();
    // With no selected row nothing is deleted.
    if (row < 0 || row >= static_cast<int>(context_.units.size())) return;
    const int code = context_.units.at(static_cast<std::size_t>(row)).serialNumber;
    // When DeleteUnit returns false, the list and fields are left as they were.
    if (!DeleteUnit(context_.units, code, context_.user)) return;
    fillList();
    // The fields follow whatever row is current after the rebuild. If that is -1, chooseListed
    // does nothing and the fields still show the deleted unit.
    chooseListed(list_->currentRow());
}

void CollectionUnitsDialog::accept() {
    // When the context has no modem question, the modem dialog is used, parented to this dialog.
    std::function<std::optional<ModemChoice>()> askModem = context_.askModem;
    if (!askModem) askModem = [this] { return AskModemConnection(this); };
    const ConnectionOkContext ok{context_.units, context_.user, context_.alwaysModem, askModem};
    // decision_ is kept even when it refuses, and callers read it through decision() after exec
    // returns.
    decision_ = DecideConnectionOk(fields(), changes_, ok);
    if (!decision_.close) return;
    // The read-part settings are written back only when the dialog really closes on OK.
    if (context_.readPart != nullptr) {
        context_.readPart->only = readPart_->isChecked();
        context_.readPart->readings = readCount_->value();
    }
    QDialog::accept();
}

// The constructor has already filled the fields from the last-contacted unit. Here they are set
// again: from `unit`, or from the last-contacted unit when one is listed, with the connection
// passed through ShownConnection. After OK, StoreConnection writes the fields into `unit`, and
// lastContacted is written through the context's reference even though the context is const.
bool EditConnection(QWidget* parent, Logger& unit, const CollectionUnitsContext& context) {
    CollectionUnitsDialog dialog(parent, context);
    UnitFields start = FieldsOf(unit);
    if (const Logger* last = context.units.Find(context.lastContacted)) start = FieldsOf(*last);
    start.connection = ShownConnection(start.connection);
    dialog.setFields(start);
    if (dialog.exec() != QDialog::Accepted) return false;
    StoreConnection(unit, dialog.fields(), dialog.decision());
    context.lastContacted = unit.serialNumber;
    return true;
}

// Units added or deleted are already in context.units whatever this returns, because the dialog
// edits the list through a reference.
bool EditUnitList(QWidget* parent, const CollectionUnitsContext& context) {
    CollectionUnitsDialog dialog(parent, context);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vantor
