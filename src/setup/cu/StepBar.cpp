/*
 * Turns each one-line scroll of a three-position bar into a +1 or -1 signal.
 */
#include "setup/cu/StepBar.h"

namespace vantor {

StepBar::StepBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setRange(0, 2);
    setValue(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Put back in the middle before emitting, so every action, including page steps and drags,
        // leaves the bar centred and free to step either way again.
        setSliderPosition(1);
        if (action == SliderSingleStepAdd) emit stepped(1);
        if (action == SliderSingleStepSub) emit stepped(-1);
    });
}

}  // namespace vantor
