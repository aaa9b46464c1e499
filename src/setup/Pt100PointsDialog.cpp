/*
 * Edits five PT100 calibration points, each a temperature and an offset. Temperatures are not
 * typed. The arrow buttons step a point through SpinPt100Temperature, and the Fine and Coarse
 * buttons load preset sets. Each Row keeps a temperature together with its widgets. accept()
 * checks the points with CheckPt100Points; on refusal it shows the message and the dialog stays
 * open, otherwise it writes the checked values back into the rows before closing.
 */
#include "setup/Pt100PointsDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "base/User.h"
#include "platform/QtText.h"

namespace vantor {

namespace {

// Offsets beyond the unused marker are not corrections a probe needs.
constexpr int kOffsetBound = 9999;

}  // namespace

Pt100PointsDialog::Pt100PointsDialog(QWidget* parent, User& user, const Pt100Points& initial)
    : QDialog(parent), user_(user) {
    setWindowTitle(qtString(str::Pt100CalibrationTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const int r = static_cast<int>(i);
        // The temperature lives in the Row, not in a widget; the label only displays it.
        row.temperature = initial[i].temperature;
        auto* label =
            new QLabel(qtFormat(str::CalibrationPointLabel, {static_cast<long long>(r + 1)}), this);
        row.text = new QLabel(this);
        row.text->setObjectName(QStringLiteral("temperature%1").arg(i));
        row.up = new QToolButton(this);
        row.up->setArrowType(Qt::UpArrow);
        row.down = new QToolButton(this);
        row.down->setArrowType(Qt::DownArrow);
        row.offset = new QSpinBox(this);
        row.offset->setObjectName(QStringLiteral("pointOffset%1").arg(i));
        row.offset->setRange(-kOffsetBound, kOffsetBound);
        row.offset->setValue(initial[i].offset);
        label->setBuddy(row.offset);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.text, r, 1);
        grid->addWidget(row.up, r, 2);
        grid->addWidget(row.down, r, 3);
        grid->addWidget(row.offset, r, 4);
        // r is captured by value, so each pair of buttons steps its own row.
        connect(row.up, &QToolButton::clicked, this, [this, r] { stepTemperature(r, +1); });
        connect(row.down, &QToolButton::clicked, this, [this, r] { stepTemperature(r, -1); });
        showTemperature(i);
    }
    layout->addLayout(grid);
    layout->addWidget(new QLabel(qtString(str::UnusedPointsText), this));

    auto* presets = new QHBoxLayout;
    auto* fine = new QPushButton(qtString(str::FineCalibrationButton), this);
    fine->setObjectName(QStringLiteral("fineCalibration"));
    auto* coarse = new QPushButton(qtString(str::CoarseCalibrationButton), this);
    coarse->setObjectName(QStringLiteral("coarseCalibration"));
    connect(fine, &QPushButton::clicked, this, [this] { setTemperatures(kFinePointTemperatures); });
    connect(coarse, &QPushButton::clicked, this,
            [this] { setTemperatures(kCoarsePointTemperatures); });
    presets->addWidget(fine);
    presets->addWidget(coarse);
    layout->addLayout(presets);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &Pt100PointsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Pt100PointsDialog::reject);
    layout->addWidget(buttons);
}

QToolButton* Pt100PointsDialog::spinButton(int point, int step) const {
    const Row& row = rows_[static_cast<std::size_t>(point)];
    return step > 0 ? row.up : row.down;
}

void Pt100PointsDialog::showTemperature(std::size_t point) {
    // "%5.1f" gives one decimal, at least five characters wide: 148 shows as "148.0", -30 as
    // "-30.0" and 45 as " 45.0".
    rows_[point].text->setText(QString::asprintf("%5.1f", rows_[point].temperature));
}

void Pt100PointsDialog::stepTemperature(int point, int step) {
    const auto i = static_cast<std::size_t>(point);
    // The next temperature comes from SpinPt100Temperature, not from a fixed increment here.
    rows_[i].temperature = SpinPt100Temperature(rows_[i].temperature, step);
    showTemperature(i);
}

// Only the temperatures change; the offsets stay as entered.
void Pt100PointsDialog::setTemperatures(const std::array<double, 5>& temperatures) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].temperature = temperatures[i];
        showTemperature(i);
    }
}

Pt100Points Pt100PointsDialog::points() const {
    Pt100Points out;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        out[i] = {rows_[i].temperature, rows_[i].offset->value()};
    }
    return out;
}

void Pt100PointsDialog::accept() {
    Pt100Points checked = points();
    // A nonzero result is the string id of the refusal message; zero lets the points through.
    if (const int refusal = CheckPt100Points(checked)) {
        user_.message(loadString(refusal));
        return;
    }
    // CheckPt100Points may change `checked`. Copying it back makes the rows, and points() after
    // OK, show what was checked.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].temperature = checked[i].temperature;
        rows_[i].offset->setValue(checked[i].offset);
        showTemperature(i);
    }
    QDialog::accept();
}

}  // namespace vantor
