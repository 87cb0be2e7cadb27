#pragma once

#include <QFont>
#include <QString>

namespace tavrolo::kit {

inline constexpr QLatin1StringView interFamily{"Inter"};
inline constexpr QLatin1StringView monoFamily{"JetBrains Mono"};
inline constexpr QLatin1StringView iconFamily{"lucide"};

/// Adds the embedded Inter, JetBrains Mono and Lucide fonts to the application's font database.
/// Safe to call again; returns whether every font file loaded.
bool registerKitFonts();

/// Fonts sized in logical pixels; weights 100..900.
[[nodiscard]] QFont interFont(int pixelSize, int weight = 400);
[[nodiscard]] QFont monoFont(int pixelSize, int weight = 400);
[[nodiscard]] QFont iconFont(int pixelSize);

} // namespace tavrolo::kit
