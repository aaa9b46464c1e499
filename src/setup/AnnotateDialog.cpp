/*
 * A dialog that edits the note of one record of a Logdata document. A spin box picks the record, a
 * label shows the record's time and a line edit holds the note. Moving the spin box runs
 * recordChanged, which seeks a RecordCursor for the time and reloads that record's note, so any
 * unsaved edit is dropped. accept writes the text back through doc_.notes, marks the data changed
 * only when the text differs, and redraws the views. AnnotateDocument runs the dialog modally and
 * then sets the modified flag whatever the outcome.
 */
#include "setup/AnnotateDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/LocalTime.h"
#include "base/StringId.h"
#include "model/CNote.h"
#include "model/Logdata.h"
#include "model/TextExport.h"
#include "platform/QtText.h"

namespace vantor {

AnnotateDialog::AnnotateDialog(QWidget* parent, Logdata& doc, const std::string& shortDateFormat)
    : QDialog(parent), doc_(doc), dateTimeFormat_(DateTimeFormat(false, shortDateFormat)) {
    setWindowTitle(qtString(str::AnnotateTitle));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    text_ = new QLineEdit(this);
    text_->setMaxLength(kAnnotationMaxLength);
    form->addRow(qtString(str::AnnotationLabel), text_);

    record_ = new QSpinBox(this);
    // std::max keeps the range at least 1 to 1 when the document has no records. The same bound
    // keeps std::clamp's lower limit at or below its upper one.
    record_->setRange(1, std::max(1, doc_.recordCount));
    record_->setValue(std::clamp(doc_.display.cursorRecord, 1, std::max(1, doc_.recordCount)));
    form->addRow(qtString(str::AnnotateRecordLabel), record_);

    time_ = new QLabel(qtString(str::AnnotateTimeLabel), this);
    form->addRow(QString(), time_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AnnotateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnnotateDialog::reject);
    layout->addWidget(buttons);

    // The connection is made after the first setValue, so the constructor fills the time and note
    // itself rather than through recordChanged.
    connect(record_, &QSpinBox::valueChanged, this, [this](int r) { recordChanged(r); });
    // The time shown is the one the views point at itself; the note that of the record.
    time_->setText(QString::fromLatin1(
        formatLocalTime(dateTimeFormat_.c_str(), doc_.display.cursorTime).c_str()));
    const CNote* note = doc_.notes.FindNote(record_->value());
    setText(note != nullptr ? note->GetText() : std::string());
    text_->setFocus();
}

int AnnotateDialog::recordNumber() const {
    return record_->value();
}
void AnnotateDialog::setRecordNumber(int record) {
    record_->setValue(record);
}

// A note may hold any character: its text is UTF-8.
std::string AnnotateDialog::text() const {
    // toStdString yields UTF-8, so characters outside Latin-1 survive.
    return text_->text().toStdString();
}
void AnnotateDialog::setText(const std::string& text) {
    text_->setText(QString::fromStdString(text));
}

std::string AnnotateDialog::timeText() const {
    return time_->text().toLatin1().toStdString();
}

void AnnotateDialog::recordChanged(int record) {
    RecordCursor cursor(doc_);
    // The time comes from the record itself, not from the views' cursor time that the constructor
    // showed.
    cursor.SeekRecord(record);
    time_->setText(
        QString::fromLatin1(formatLocalTime(dateTimeFormat_.c_str(), cursor.time()).c_str()));
    const CNote* note = doc_.notes.FindNote(record);
    setText(note != nullptr ? note->GetText() : std::string());
}

void AnnotateDialog::accept() {
    const std::string note = text();
    const int record = recordNumber();
    const CNote* before = doc_.notes.FindNote(record);
    // A record with no note that stays empty is unchanged. A note "a" edited to "a" is also
    // unchanged, so neither marks the data.
    const bool changed = before == nullptr ? !note.empty() : before->GetText() != note;
    if (note.empty()) {
        // An empty text removes every note on the record, not only the one that was shown.
        doc_.notes.RemoveNotes(record);
    } else {
        doc_.notes.SetNote(record, note, CNote::kNoLevel);
    }
    // The notes are part of the recording's data.
    if (changed) doc_.DataChanged();
    // The views are redrawn even when nothing changed.
    doc_.UpdateAllViews();
    QDialog::accept();
}

void AnnotateDocument(QWidget* parent, Logdata& doc, const std::string& shortDateFormat) {
    AnnotateDialog dialog(parent, doc, shortDateFormat);
    dialog.exec();
    // The document counts as modified even after Cancel.
    doc.SetModifiedFlag();
}

}  // namespace vantor
