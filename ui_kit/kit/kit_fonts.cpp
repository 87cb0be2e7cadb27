#include "ui_kit/kit/kit_fonts.h"

#include "logging/log_manager.h"

#include <QFontDatabase>

#include <array>

namespace tavrolo::kit {

namespace {
constexpr std::array fontResources{
    ":/tavrolo/kit/fonts/Inter-Regular.otf",
    ":/tavrolo/kit/fonts/Inter-Medium.otf",
    ":/tavrolo/kit/fonts/Inter-SemiBold.otf",
    ":/tavrolo/kit/fonts/Inter-Bold.otf",
    ":/tavrolo/kit/fonts/JetBrainsMono-Regular.ttf",
    ":/tavrolo/kit/fonts/JetBrainsMono-Bold.ttf",
    ":/tavrolo/kit/fonts/lucide.ttf",
};

QFont sizedFont(QLatin1StringView family, int pixelSize, int weight)
{
    QFont font{QString(family)};
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}
} // namespace

bool registerKitFonts()
{
    static const bool loaded = [] {
        bool all = true;
        for (const char *resource : fontResources) {
            if (QFontDatabase::addApplicationFont(QString::fromLatin1(resource)) < 0) {
                logging::getLogger().error(QStringLiteral("[kit] Font not loaded"),
                                           QString::fromLatin1(resource));
                all = false;
            }
        }
        return all;
    }();
    return loaded;
}

QFont interFont(int pixelSize, int weight)
{
    return sizedFont(interFamily, pixelSize, weight);
}

QFont monoFont(int pixelSize, int weight)
{
    QFont font = sizedFont(monoFamily, pixelSize, weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont iconFont(int pixelSize)
{
    QFont font = sizedFont(iconFamily, pixelSize, 400);
    // Glyphs come from this font only; a fallback font would draw a missing box elsewhere.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace tavrolo::kit
