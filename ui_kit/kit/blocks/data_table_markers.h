#pragma once

#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::kit {

/// A tag attached to one row of the data table.
struct TavroloDataTableTag
{
    QString name;
    QColor color; ///< grey when the tag's colour text does not parse
    QString rowId;
};

/// A marker before the date of one row of the data table.
struct TavroloDataTableRowIndicator
{
    Icon icon{0xE36F}; ///< every marker uses this glyph
    QString label;     ///< tooltip
    std::optional<QColor> color{};
    bool suggested = false;
};

/// What a row's tag cell shows.
struct TagCellContent
{
    enum class Kind { None, Chip, Count } kind = Kind::None;
    QString text;    ///< "-", the tag's name, or the count and " tags"
    QString color;   ///< the chip's colour as "#" and six hex digits
    QString tooltip; ///< the names, one a line, for a count
};

[[nodiscard]] TagCellContent tagCellContent(const std::vector<TavroloDataTableTag> &tags,
                                            const QString &rowId);

} // namespace tavrolo::kit
