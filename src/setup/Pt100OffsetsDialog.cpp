/*
 * Edits the six PT100 offsets in a form of spin boxes, one per fixed calibration temperature. The
 * constructor labels each row with its temperature and loads the initial offset. offsets() reads
 * all six boxes back in the same order.
 */
#include "setup/Pt100OffsetsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/StringId.h"
#include "platform/QtText.h"
#include "sensors/SensorTypes.h"

namespace vantor {

namespace {

// Row labels in degrees C, in the order of the offsets; index i labels offset i.
constexpr int kPointDegrees[6] = {-30, 45, 148, 251, 350, 450};

}  // namespace

Pt100OffsetsDialog::Pt100OffsetsDialog(QWidget* parent, const Pt100Offsets& initial)
    : QDialog(parent) {
    setWindowTitle(qtString(str::Pt100CalibrationTitle));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(qtString(str::Pt100OffsetsText), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QStringLiteral("offset%1").arg(i));
        // The spin box clamps typed and initial values to plus or minus kLargestPt100Offset.
        box->setRange(-kLargestPt100Offset, kLargestPt100Offset);
        box->setValue(initial[i]);
        boxes_[i] = box;
        const QString degrees =
            QStringLiteral("%1%2").arg(kPointDegrees[i], 0, 10).arg(qt(kDegreesC));
        // Positive temperatures get an explicit plus sign: 45 becomes "+45" followed by the degree
        // unit, while -30 keeps its own minus.
        form->addRow(QStringLiteral("%1%2").arg(kPointDegrees[i] > 0 ? "+" : "").arg(degrees), box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &Pt100OffsetsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Pt100OffsetsDialog::reject);
    layout->addWidget(buttons);
}

Pt100Offsets Pt100OffsetsDialog::offsets() const {
    Pt100Offsets out{};
    for (std::size_t i = 0; i < boxes_.size(); ++i) out[i] = boxes_[i]->value();
    return out;
}

}  // namespace vantor
