#pragma once

#include <QFont>

namespace tavrolo::kit {
struct ThemeTokens;
}

namespace tavrolo::routes {

/// Text styles of the route screens beyond the theme's own.
struct TavroloTextStyles
{
    /// Data lines (the editor's summary, the route list's information line): the small body
    /// style in the monospace font.
    [[nodiscard]] static QFont data(const kit::ThemeTokens &tokens);
};

} // namespace tavrolo::routes
