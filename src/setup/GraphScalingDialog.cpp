/*
 * Shows a graph's y scale on a thermometer page and hands the edited scale back to the caller. The
 * constructor turns the incoming scale into tenths and widens the thermometer by a fixed margin on
 * each side. The Automatic check follows the page's redraws, and the caller's callback supplies a
 * fresh scale when the check is pressed. RunGraphScalingDialog runs the dialog modally and reads
 * scale() only after OK.
 */
#include "setup/GraphScalingDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <string>

#include "base/StringId.h"
#include "base/StringTable.h"
#include "platform/QtText.h"
#include "sensors/Sensor.h"

namespace vantor {

namespace {

// The thermometer reaches 20 units (200 tenths) beyond the values.
constexpr int kScaleMargin = 200;

// Joins the loaded heading and the sensor's unit with one space.
QString caption(int id, const std::string& unit) {
    return qt(loadString(id) + " " + unit);
}

}  // namespace

GraphScalingDialog::GraphScalingDialog(QWidget* parent, const Sensor& scaleSensor, GraphScale current,
                                       std::function<GraphScale()> automatic)
    : QDialog(parent), automaticScale_(std::move(automatic)) {
    setWindowTitle(qtString(str::GraphScalingTitle));
    page_ = new GraphScalingPage(this);
    page_->decimalMode = true;
    // Decimal mode makes the page show and read tenths; unconstrained keeps typed limits as typed,
    // without the scale-edge and gap corrections.
    page_->unconstrained = true;
    const std::string unit = scaleSensor.UnitText();
    page_->setCaptions(caption(str::MaxHeading, unit), caption(str::MinHeading, unit));
    load(current.maxScaled, current.minScaled);

    automatic_ = new QCheckBox(qtString(str::AutomaticScaleCheck), this);
    automatic_->setChecked(current.autoScale);  // the first redraw clears it
    // Any redraw, from a spin step, a drag or a typed value, comes back here and unticks
    // Automatic, since the scale is then a manual one.
    page_->onRedrawn = [this] { automatic_->setChecked(false); };
    connect(automatic_, &QCheckBox::clicked, this, &GraphScalingDialog::pressAutomatic);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &GraphScalingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GraphScalingDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addStretch();
    side->addWidget(automatic_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(page_, 1);
    layout->addLayout(side);
    page_->setMinimumSize(page_->sizeHint());
}

void GraphScalingDialog::load(int maxScaled, int minScaled) {
    // Integer division cuts graph values to tenths, so a maxScaled of 1234 shows as 123 and comes
    // back from scale() as 1230; the scale top then lies 200 above, at 323.
    page_->highValue = maxScaled / 10;
    page_->lowValue = minScaled / 10;
    page_->scaleTop = page_->highValue + kScaleMargin;
    page_->scaleBottom = page_->lowValue - kScaleMargin;
}

GraphScale GraphScalingDialog::scale() const {
    return {page_->highValue * 10, page_->lowValue * 10, automatic_->isChecked()};
}

void GraphScalingDialog::pressAutomatic() {
    if (automaticScale_) {
        const GraphScale found = automaticScale_();
        // The scale is set round the new values, as when the dialog opens, so that
        // they lie on the thermometer.
        load(found.maxScaled, found.minScaled);
    }
    page_->redraw();
    // Ticked only after the redraw, because the redraw's onRedrawn callback has just cleared it.
    automatic_->setChecked(true);
}

void GraphScalingDialog::accept() {
    page_->commitEdits();  // a value still being typed counts
    QDialog::accept();
}

std::optional<GraphScale> RunGraphScalingDialog(QWidget* parent, const Sensor& scaleSensor, GraphScale current,
                                                const std::function<GraphScale()>& automatic) {
    GraphScalingDialog dialog(parent, scaleSensor, current, automatic);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.scale();
}

}  // namespace vantor
