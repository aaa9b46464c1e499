#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace vantor {

class Logdata;

// The longest annotation text the dialog admits.
inline constexpr int kAnnotationMaxLength = 50;

// "Insert Annotation": the text of one record's note. The record starts at the one
// the views point at; moving it shows that record's time and note.
class AnnotateDialog : public QDialog {
    Q_OBJECT

public:
    AnnotateDialog(QWidget* parent, Logdata& doc, const std::string& shortDateFormat);

    int recordNumber() const;
    void setRecordNumber(int record);
    std::string text() const;
    void setText(const std::string& text);
    std::string timeText() const;

    // Stores the text on the record (an empty text removes the record's notes) and
    // redraws the document's views.
    void accept() override;

private:
    void recordChanged(int record);

    Logdata& doc_;
    std::string dateTimeFormat_;
    QLineEdit* text_ = nullptr;
    QSpinBox* record_ = nullptr;
    QLabel* time_ = nullptr;
};

// The document's "&Annotate" command: the dialog on the record the views point at;
// afterwards the document counts as modified, whether the dialog ended with OK or
// Cancel.
void AnnotateDocument(QWidget* parent, Logdata& doc, const std::string& shortDateFormat);

}  // namespace vantor
