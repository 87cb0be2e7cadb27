/*
 * Joins a filter's metric, comparison and value texts into one label.
 */
#include "screens/common_components/filter_editor/filter_chip_text.h"

#include "screens/common_components/filter_editor/filter_text_syntax.h"

namespace tavrolo::filter_editor {

QString filterChipText(const widget_spec::TavroloFilter &filter)
{
    const QStringList values = filterValueTexts(filter);
    QString text = filter.metric + QLatin1Char(' ')
                   + widget_spec::getQuerableItemFilterComparisonString(filter.comparison);
    // Each branch adds its own leading space, so a filter without values ends right after the
    // comparison, with no trailing blank.
    if (values.size() >= 2)
        return text + QStringLiteral(" (") + values.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (values.size() == 1)
        return text + QLatin1Char(' ') + values.front();
    return text;
}

} // namespace tavrolo::filter_editor
