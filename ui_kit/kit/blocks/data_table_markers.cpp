/*
 * Reduces the tags of one row to what its cell shows, scanning the whole list on each call and
 * keeping its order.
 */
#include "ui_kit/kit/blocks/data_table_markers.h"

#include <QStringList>

namespace tavrolo::kit {

TagCellContent tagCellContent(const std::vector<TavroloDataTableTag> &tags, const QString &rowId)
{
    // Points into `tags`, so it must not outlive the call; the result gets its own strings.
    std::vector<const TavroloDataTableTag *> own;
    for (const auto &tag : tags) {
        if (tag.rowId == rowId)
            own.push_back(&tag);
    }
    if (own.empty())
        return {TagCellContent::Kind::None, QStringLiteral("-"), {}, {}};
    if (own.size() == 1)
        return {TagCellContent::Kind::Chip,
                own.front()->name,
                own.front()->color.name(QColor::HexRgb),
                {}};
    QStringList names;
    for (const auto *tag : own)
        names << tag->name;
    // Two or more tags are left here, so the plural fits: tags A and B give "2 tags".
    return {TagCellContent::Kind::Count,
            QString::number(own.size()) + QStringLiteral(" tags"),
            {},
            names.join(QLatin1Char('\n'))};
}

} // namespace tavrolo::kit
