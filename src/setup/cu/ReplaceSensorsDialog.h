#pragma once

#include <QDialog>
#include <QUrl>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "sheets/ReplaceSensors.h"

class QSpinBox;

namespace vantor {

class Clock;
class User;

// "Change transmitter numbers": for each transmitter of the unit its number now and the
// number of the transmitter that replaces it, as three two-digit parts. OK refuses two
// rows that would give transmitters of one type the same number; "&Print" writes the
// list of new numbers to a file in the current folder and shows it.
class ReplaceSensorsDialog : public QDialog {
    Q_OBJECT

public:
    ReplaceSensorsDialog(std::vector<ReplaceSensorRow> rows, std::string unitSerial,
                         std::string project, User& user, const Clock& clock, QWidget* parent);

    // The rows with the parts as entered.
    const std::vector<ReplaceSensorRow>& rows();
    // The three part boxes of a row.
    QSpinBox* partBox(int row, int part) const;

    // Writes the report file and opens it; false (after "Cannot save file %s") when the
    // file cannot be written.
    bool printReport();

    // How the report is shown: the desktop's viewer for text files, unless replaced.
    static std::function<bool(const QUrl&)>& reportViewer();

    void accept() override;

private:
    void takeParts();

    std::vector<ReplaceSensorRow> rows_;
    std::vector<std::array<QSpinBox*, 3>> parts_;
    std::string unitSerial_;
    std::string project_;
    User& user_;
    const Clock& clock_;
};

}  // namespace vantor
