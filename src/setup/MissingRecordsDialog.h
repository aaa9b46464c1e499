#pragma once

#include <QDialog>

class QLabel;

namespace vantor {

// "Filling in record...": shown without blocking while the records lost while the PC
// was off are filled in. Cancel marks it cancelled; the caller stops filling.
class MissingRecordsDialog : public QDialog {
    Q_OBJECT

public:
    explicit MissingRecordsDialog(QWidget* parent);

    void setRemaining(int records);
    bool cancelled() const { return cancelled_; }
    void reject() override;

private:
    QLabel* record_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace vantor
