#pragma once

#include <QAbstractSlider>
#include <optional>

#include "model/Hint.h"

namespace vantor {

// The scroll code of a scroll bar's action (QAbstractSlider::SliderAction); none for
// an action that moves nothing.
inline std::optional<ScrollCode> ScrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollCode::LineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollCode::LineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollCode::PageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollCode::PageDown;
        case QAbstractSlider::SliderMove:
            return ScrollCode::ThumbTrack;
        case QAbstractSlider::SliderToMinimum:
            return ScrollCode::Top;
        case QAbstractSlider::SliderToMaximum:
            return ScrollCode::Bottom;
        default:
            return std::nullopt;
    }
}

}  // namespace vantor
