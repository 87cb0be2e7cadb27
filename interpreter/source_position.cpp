/*
 * Records where each line starts in one pass, then turns offsets into 1-based lines and columns by
 * binary search of that table.
 */
#include "interpreter/source_position.h"

#include <algorithm>

namespace tavrolo::interpreter {

SourcePositions::SourcePositions(QStringView source)
{
    m_lineStarts.push_back(0);
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'\n')
            m_lineStarts.push_back(static_cast<int>(i + 1));
    }
}

int SourcePositions::lineOf(int offset) const
{
    const auto next = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset);
    return static_cast<int>(next - m_lineStarts.begin());
}

int SourcePositions::columnOf(int offset) const
{
    // The leading 0 entry keeps this step back valid from offset 0; with starts 0 and 3, offset 4
    // gives column 2.
    const auto line = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) - 1;
    return offset - *line + 1;
}

} // namespace tavrolo::interpreter
