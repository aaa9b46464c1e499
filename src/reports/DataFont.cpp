/*
 * Converts between the stored font setting and a QFont: DataFont fills in defaults and clamps the
 * stored values, and FontSettingOf turns a font back into a setting.
 */
#include "reports/DataFont.h"

#include <QFontInfo>
#include <algorithm>
#include <cstdlib>

#include "reports/Drawing.h"

namespace vantor {

QFont DataFont(const FontSetting& setting) {
    QFont font(Latin1Text(setting.face.empty() ? std::string("Arial") : setting.face));
    // A zero height becomes 12 pixels, and either sign gives its magnitude, so -14 and 14 both
    // yield a 14-pixel font.
    const int height = setting.height == 0 ? 12 : std::abs(setting.height);
    font.setPixelSize(height);
    // 0 is "any weight": the normal one.
    const int weight = setting.weight <= 0 ? 400 : std::min(setting.weight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

FontSetting FontSettingOf(const QFont& font) {
    FontSetting setting;
    setting.face = font.family().toLatin1().toStdString().substr(0, kFontFaceMax);
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Always stored negative, as a character height in pixels; a point-sized font takes the pixel
    // size QFontInfo resolves, and never less than 1.
    setting.height = -std::max(pixels, 1);
    setting.weight = static_cast<int>(font.weight());
    return setting;
}

}  // namespace vantor
