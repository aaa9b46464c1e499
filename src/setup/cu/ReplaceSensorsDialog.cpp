/*
 * Builds one dialog row for each ReplaceSensorRow. Each row shows the old number and the
 * description as labels, plus three spin boxes (0 to 99) filled with the row's parts. While the
 * dialog is open, the boxes hold the edited values. takeParts copies them back into rows_, and
 * rows(), accept and printReport each call it first, so rows_ is only current after one of those.
 * accept stays open with a message when HasSameNewNumbers reports a clash. printReport writes
 * ReplaceSensorsReport, stamped with the clock's time, to a file in the current directory and
 * hands the file's URL to the replaceable reportViewer hook.
 */
#include "setup/cu/ReplaceSensorsDialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/MessageFormat.h"
#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// Upper bound of every part box, so each part holds at most two digits.
constexpr int kLargestPart = 99;

QSpinBox* partBox(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, kLargestPart);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

// A function-local static, so a viewer assigned here stays in force for every later dialog in the
// program. printReport ignores what the viewer returns.
std::function<bool(const QUrl&)>& ReplaceSensorsDialog::reportViewer() {
    static std::function<bool(const QUrl&)> viewer = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return viewer;
}

ReplaceSensorsDialog::ReplaceSensorsDialog(std::vector<ReplaceSensorRow> rows,
                                           std::string unitSerial, std::string project, User& user,
                                           const Clock& clock, QWidget* parent)
    : QDialog(parent),
      rows_(std::move(rows)),
      unitSerial_(std::move(unitSerial)),
      project_(std::move(project)),
      user_(user),
      clock_(clock) {
    setObjectName("replaceSensorsDialog");
    setWindowTitle(qtString(str::ReplaceSensorsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(qtFormat(str::ReplaceSensorsHeader, {unitSerial_, project_}), this));

    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto* table = new QWidget(area);
    auto* grid = new QGridLayout(table);
    grid->addWidget(new QLabel("Old #", table), 0, 0);
    grid->addWidget(new QLabel(qtString(str::DescriptionHeading), table), 0, 1);
    grid->addWidget(new QLabel("New #", table), 0, 2, 1, 3);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const ReplaceSensorRow& r = rows_[i];
        const int line = static_cast<int>(i) + 1;
        grid->addWidget(new QLabel(qt(r.oldNumber), table), line, 0);
        grid->addWidget(new QLabel(qt(r.description), table), line, 1);
        // The qualified name reaches the file-local helper. Inside a member function, an
        // unqualified partBox would find the member partBox(int, int) instead.
        std::array<QSpinBox*, 3> boxes{::vantor::partBox(r.first, table),
                                       ::vantor::partBox(r.second, table),
                                       ::vantor::partBox(r.third, table)};
        for (int p = 0; p < 3; ++p) {
            // Gives each box a name of the form part<row>_<part>, so the third box of the first
            // row is part0_2.
            boxes[p]->setObjectName(QString("part%1_%2").arg(i).arg(p));
            grid->addWidget(boxes[p], line, 2 + p);
        }
        parts_.push_back(boxes);
    }
    // The stretch row after the last line keeps the rows packed at the top when the area is taller
    // than the table.
    grid->setRowStretch(static_cast<int>(rows_.size()) + 1, 1);
    area->setWidget(table);
    layout->addWidget(area, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* print =
        buttons->addButton(qtString(str::ReplaceSensorsPrint), QDialogButtonBox::ActionRole);
    print->setObjectName("printButton");
    // Keeps Print from becoming the default button when it has focus, so Enter goes to OK instead.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QSpinBox* ReplaceSensorsDialog::partBox(int row, int part) const {
    // at() throws std::out_of_range for a row or part outside the table instead of reading past
    // it.
    return parts_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(part));
}

void ReplaceSensorsDialog::takeParts() {
    // parts_ was filled in the same order as rows_, so index i of one matches index i of the
    // other.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].first = parts_[i][0]->value();
        rows_[i].second = parts_[i][1]->value();
        rows_[i].third = parts_[i][2]->value();
    }
}

const std::vector<ReplaceSensorRow>& ReplaceSensorsDialog::rows() {
    takeParts();
    return rows_;
}

void ReplaceSensorsDialog::accept() {
    takeParts();
    // Returns without closing the dialog, so the values the user entered stay in the boxes for
    // correction.
    if (HasSameNewNumbers(rows_)) {
        user_.message(loadString(str::SameSerialAndType));
        return;
    }
    QDialog::accept();
}

bool ReplaceSensorsDialog::printReport() {
    takeParts();
    const std::string text = ReplaceSensorsReport(rows_, unitSerial_, project_, clock_.now());
    const QString path = QDir::current().absoluteFilePath(kReplaceSensorsReportFile);
    // The writer reports the stream's state, so a failed write makes writeFileAtomically report
    // failure.
    const bool written = writeFileAtomically(path.toStdString(), [&](std::ostream& out) {
        out << text;
        return static_cast<bool>(out);
    });
    if (!written) {
        user_.message(formatString(str::CannotSaveFile, {std::string(kReplaceSensorsReportFile)}));
        return false;
    }
    // Returns true once the file is written, whether or not the viewer manages to open it.
    reportViewer()(QUrl::fromLocalFile(path));
    return true;
}

}  // namespace vantor
