/*
 * Builds the monospace font of the route screens' data lines, taking size and weight from the
 * theme tokens passed at each call.
 */
#include "screens/routes/ui/tavrolo_text_styles.h"

#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_tokens.h"

namespace tavrolo::routes {

QFont TavroloTextStyles::data(const kit::ThemeTokens &tokens)
{
    QFont font(QString(kit::monoFamily));
    font.setPixelSize(static_cast<int>(tokens.app.text.bodySmall.pixelSize));
    font.setWeight(static_cast<QFont::Weight>(tokens.app.text.bodySmall.weight));
    return font;
}

} // namespace tavrolo::routes
