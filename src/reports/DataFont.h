#pragma once

#include <QFont>

#include "shell/Settings.h"

namespace vantor {

// The data font of the views and reports from the "Font", "Font Height" (negative: the
// character height in pixels, positive: the cell height) and "Font Weight" settings,
// and back.
QFont DataFont(const FontSetting& setting);
FontSetting FontSettingOf(const QFont& font);

}  // namespace vantor
